// kernel_bits: runs every form of the programs' SIMD kernels (and the display library's
// key-colour copy) that this machine runs, and their plain twins, on fixed inputs, and prints one line per form: program, form, and a hash of
// the final state and of the pixels handed over (swarmfall's kernel hands over none). Built
// natively and for the browser from this one source, so a test can hold the two builds'
// lines side by side.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "driftfield/pair_forces.hpp"
#include "driftfield/step.hpp"
#include "orrery/simulation.hpp"
#include "orrery/sub_step_kernels.hpp"
#include "platform/win32/gdi/key_copy.hpp"
#include "program_support/random/random.hpp"
#include "runtime/program.hpp"
#include "swarmfall/simulation.hpp"
#include "tribody/run_kernels.hpp"
#include "tribody/simulation.hpp"

namespace {

// FNV-1a over bytes, 64 bits.
class Hash {
 public:
  void Add(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) value_ = (value_ ^ bytes[i]) * 0x100000001b3u;
  }
  template <typename T>
  void AddValue(const T& value) {
    Add(&value, sizeof value);
  }
  std::uint64_t value() const { return value_; }

 private:
  std::uint64_t value_ = 0xcbf29ce484222325u;
};

void Report(const char* program, const std::string& form, const Hash& state, const Hash& pixels) {
  std::printf("%s %s state=%016llx pixels=%016llx\n", program, form.c_str(),
              static_cast<unsigned long long>(state.value()),
              static_cast<unsigned long long>(pixels.value()));
}

// tribody: its run of 10M steps from the start, far enough for the close encounter. The lane
// forms leave out calls that would change no pixel, so what is compared is the surface the
// calls leave: the last colour of every pixel of the largest picture a window shows.
constexpr int kSurfaceSide = 2048;
std::vector<std::uint16_t> tribody_surface;
void PutOnSurface(std::int16_t x, std::int16_t y, std::uint16_t colour) {
  if (x >= 0 && y >= 0 && x < kSurfaceSide && y < kSurfaceSide) {
    tribody_surface[static_cast<std::size_t>(y) * kSurfaceSide + x] = colour + 1;
  }
}

void TribodyForm(const std::string& name, tribody::RunKernel* run) {
  constexpr std::int32_t kSteps = 10'000'000;
  tribody::Init();
  tribody_surface.assign(kSurfaceSide * kSurfaceSide, 0);  // 0: never plotted
  run(kSteps, PutOnSurface);
  Hash state;
  state.Add(tribody::P.data(), sizeof(tribody::Point) * tribody::N);
  Hash pixels;
  pixels.Add(tribody_surface.data(), tribody_surface.size() * sizeof(std::uint16_t));
  Report("tribody", name, state, pixels);
}

// swarmfall: 300 sub-steps of the seeded swarm (no pixels: its kernel only sums pulls).
template <typename SubStep>
void SwarmfallForm(const std::string& name, SubStep&& sub_step) {
  swarmfall::InitPl(42);
  for (int i = 0; i < 300; ++i) sub_step();
  Hash state;
  for (int i = 0; i < swarmfall::MAXP; ++i) {
    const swarmfall::TObj& body = swarmfall::PL[i];
    for (double value : {body.P.X, body.P.Y, body.V.X, body.V.Y, body.A.X, body.A.Y}) {
      state.AddValue(value);
    }
  }
  Report("swarmfall", name, state, Hash());
}

// driftfield: 200 steps of a seeded field, with every pixel handed over.
template <typename PassOne>
void DriftfieldForm(const std::string& name, PassOne&& pass_one) {
  rnd::Generator random(20240601);
  static driftfield::Grid field;
  driftfield::InitPoint(field, random);
  Hash pixels;
  auto put = [&pixels](std::int16_t x, std::int16_t y, std::uint16_t colour) {
    pixels.AddValue(x);
    pixels.AddValue(y);
    pixels.AddValue(colour);
  };
  for (int step = 0; step < 200; ++step) driftfield::GoNext(field, put, pass_one);
  Hash state;
  state.Add(&field, sizeof field);
  Report("driftfield", name, state, pixels);
}

// orrery: 20 frames of sub-steps from the program's start (no pixels: its kernel only moves).
void OrreryForm(const std::string& name, orrery::SubStepKernel* sub_steps) {
  orrery::OBJA = {};
  orrery::SetBodies();
  for (int frame = 0; frame < 20; ++frame) sub_steps(static_cast<std::int32_t>(orrery::STEP));
  Hash state;
  for (int i = -1; i <= 4; ++i) {
    for (const orrery::Vector& v : {orrery::OBJA[i].P, orrery::OBJA[i].V, orrery::OBJA[i].A}) {
      for (double value : {v.X, v.Y, v.Z}) state.AddValue(value);
    }
  }
  for (double value : {orrery::D.X, orrery::D.Y, orrery::D.Z}) state.AddValue(value);
  Report("orrery", name, state, Hash());
}

// The key-colour copy: rows of every length up to a few registers (each tail length), from
// pseudo-random pixels with key pixels and set top bytes among them, onto rows of their own.
void KeyCopyForm(const std::string& name, win32::KeyCopyRow* copy) {
  constexpr std::uint32_t kKey = 0x000100;
  std::uint32_t state = 11;
  auto next_pixel = [&state] {
    state = state * 1664525u + 1013904223u;
    std::uint32_t pixel = (state >> 8) & 0xFFFFFFu;
    if ((state >> 28) < 3) pixel = kKey;
    if ((state >> 28) == 3) pixel |= 0x5A000000u;
    return pixel;
  };
  Hash pixels;
  for (int n = 0; n <= 80; ++n) {
    std::vector<std::uint32_t> source(static_cast<std::size_t>(n));
    std::vector<std::uint32_t> destination(static_cast<std::size_t>(n));
    for (auto& pixel : source) pixel = next_pixel();
    for (auto& pixel : destination) pixel = next_pixel();
    copy(source.data(), destination.data(), n, kKey);
    pixels.Add(destination.data(), destination.size() * sizeof(std::uint32_t));
  }
  Report("key_copy", name, Hash(), pixels);
}

}  // namespace

int main() {
  rt::StartProgram();  // as the programs start: traps on, so no form may raise a flag
  TribodyForm("plain", tribody::RunPlain);
  for (const auto& form : tribody::SupportedRunForms()) TribodyForm(form.name, form.function);

  SwarmfallForm("plain", swarmfall::SubStepReference);
  for (const auto& form : swarmfall::SupportedPullForms()) {
    SwarmfallForm(form.name, [kernel = form.function] { swarmfall::SubStepWith(kernel); });
  }

  DriftfieldForm("plain", driftfield::ApplyPairForcesPlain);
  for (const auto& form : driftfield::SupportedPairForms()) {
    for (int threads : {1, 2}) {
      DriftfieldForm(std::string(form.name) + "/" + std::to_string(threads),
                     driftfield::KernelPassOne(form, threads));
    }
  }

  OrreryForm("plain", orrery::SubStepsPlain);
  for (const auto& form : orrery::SupportedSubStepForms()) OrreryForm(form.name, form.function);

  KeyCopyForm("plain", win32::KeyCopyRowPlain);
  for (const auto& form : win32::SupportedKeyCopyForms()) KeyCopyForm(form.name, form.function);
  return 0;
}
