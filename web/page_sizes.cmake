# Writes a program's page from its configured template (TEMPLATE) into PAGE, with the bytes
# the page downloads for its program (the sum of the sizes of FILES) in place of
# %DOWNLOAD_BYTES%, for the progress the page shows while it loads. The page is replaced only
# when it differs, so that a browser's copy stays valid.
#   cmake -DTEMPLATE=... -DPAGE=... -DFILES=a;b -P page_sizes.cmake
set(bytes 0)
foreach(file IN LISTS FILES)
  file(SIZE ${file} size)
  math(EXPR bytes "${bytes} + ${size}")
endforeach()
file(READ ${TEMPLATE} text)
string(REPLACE "%DOWNLOAD_BYTES%" ${bytes} text "${text}")
file(WRITE ${PAGE}.new "${text}")
file(COPY_FILE ${PAGE}.new ${PAGE} ONLY_IF_DIFFERENT)
file(REMOVE ${PAGE}.new)
