# Writes the site's service worker (site-worker.js) from TEMPLATE into SITE, its version the
# digest of every file of the site but the worker and the stills (which follow from the
# programs, and are made after the build). The worker is replaced only when it differs: the
# browser installs a new worker, and with it the new site, exactly when a file changed.
#   cmake -DSITE=... -DTEMPLATE=... -P site_version.cmake
file(GLOB_RECURSE files RELATIVE ${SITE} ${SITE}/*)
list(FILTER files EXCLUDE REGEX "^(site-worker\\.js|stills/.*|.*\\.new)$")
list(SORT files)
set(digests "")
foreach(file IN LISTS files)
  file(SHA256 ${SITE}/${file} digest)
  string(APPEND digests "${file} ${digest}\n")
endforeach()
string(SHA256 version "${digests}")
string(SUBSTRING ${version} 0 16 SITE_VERSION)
configure_file(${TEMPLATE} ${SITE}/site-worker.js.new @ONLY)
file(COPY_FILE ${SITE}/site-worker.js.new ${SITE}/site-worker.js ONLY_IF_DIFFERENT)
file(REMOVE ${SITE}/site-worker.js.new)
