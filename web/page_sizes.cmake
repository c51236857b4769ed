# Writes a program's page from its configured template (TEMPLATE) into PAGE, with the bytes
# the page downloads for each form of its program, for the progress the page shows while it
# loads: the sum of the sizes of FILES (the threaded form's) in place of %DOWNLOAD_BYTES%, and
# of NOTHREADS_FILES (the form without threads) in place of %DOWNLOAD_BYTES_NOTHREADS%. A
# form not built (yet) counts 0. The page is replaced only when it differs, so that a
# browser's copy stays valid.
#   cmake -DTEMPLATE=... -DPAGE=... -DFILES=a;b [-DNOTHREADS_FILES=c;d] -P page_sizes.cmake
function(sum_of_sizes out)
  set(bytes 0)
  foreach(file IN LISTS ARGN)
    if(NOT EXISTS ${file})
      set(${out} 0 PARENT_SCOPE)
      return()
    endif()
    file(SIZE ${file} size)
    math(EXPR bytes "${bytes} + ${size}")
  endforeach()
  set(${out} ${bytes} PARENT_SCOPE)
endfunction()

sum_of_sizes(bytes ${FILES})
set(bytes_nothreads 0)
if(NOTHREADS_FILES)
  sum_of_sizes(bytes_nothreads ${NOTHREADS_FILES})
endif()
file(READ ${TEMPLATE} text)
string(REPLACE "%DOWNLOAD_BYTES%" ${bytes} text "${text}")
string(REPLACE "%DOWNLOAD_BYTES_NOTHREADS%" ${bytes_nothreads} text "${text}")
file(WRITE ${PAGE}.new "${text}")
file(COPY_FILE ${PAGE}.new ${PAGE} ONLY_IF_DIFFERENT)
file(REMOVE ${PAGE}.new)
