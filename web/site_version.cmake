# Writes the site's service worker (site-worker.js) from TEMPLATE into SITE, its version the
# digest of every file of the site but the worker and the stills (which follow from the
# programs, and are made after the build). The worker is replaced only when it differs: the
# browser installs a new worker, and with it the new site, exactly when a file changed.
# With CHECK set it writes nothing and fails unless the worker in SITE is the one the site's
# files as they are now would get.
#   cmake -DSITE=... -DTEMPLATE=... [-DCHECK=yes] -P site_version.cmake
get_filename_component(SITE ${SITE} ABSOLUTE)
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

if(CHECK)
  file(READ ${TEMPLATE} template)
  string(CONFIGURE "${template}" expected @ONLY)
  file(READ ${SITE}/site-worker.js written)
  if(NOT written STREQUAL expected)
    message(FATAL_ERROR "${SITE}/site-worker.js is not the worker of the site as it is "
      "(version ${SITE_VERSION}, the digest of its files now): a file changed after it was written")
  endif()
  return()
endif()
configure_file(${TEMPLATE} ${SITE}/site-worker.js.new @ONLY)
file(COPY_FILE ${SITE}/site-worker.js.new ${SITE}/site-worker.js ONLY_IF_DIFFERENT)
file(REMOVE ${SITE}/site-worker.js.new)
