// The flags every Chromium the tests and benchmarks start gets: no GPU, and kept off the
// network (it would otherwise try to reach its vendor's services at every start). Its
// sandbox stays on but for root, which Chromium refuses to sandbox.
export const runsAsRoot = process.getuid?.() === 0;

export const chromiumFlags = ['--disable-gpu', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync',
  ...(runsAsRoot ? ['--no-sandbox'] : [])];
