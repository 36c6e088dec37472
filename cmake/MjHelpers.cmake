# Subsystem folders of the client. Each holds pure logic at its top level and
# the widgets that show that logic's state in a ui/ subfolder.
set(MJ_SUBSYSTEMS session media table hands commands watch social match rewards)

# Gathers the sources of a folder (non-recursive) into OUT.
function(mj_glob_sources OUT dir)
  file(GLOB _src CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
  set(${OUT} ${_src} PARENT_SCOPE)
endfunction()
