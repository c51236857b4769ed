// The exit hooks of a fault report (AddExitHook, RemoveExitHook in fault.hpp): the report's
// side. Internal to runtime/.
#pragma once

namespace rt {

// Runs every registered hook once, the last registered first; safe in any state the
// report may start in (no lock, no allocation).
void RunExitHooks();

}  // namespace rt
