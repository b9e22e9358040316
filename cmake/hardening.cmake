# The hardening Debian builds its packages with (dpkg-buildflags): a stack protector,
# relocations read-only and bound at start, and libc's checked calls where the code is
# optimised. The sanitizers and libFuzzer intercept those calls themselves: there the
# checked ones are left out.
add_compile_options(-fstack-protector-strong)
add_link_options(LINKER:-z,relro LINKER:-z,now)
if(NOT RONDISK_SANITIZE AND NOT RONDISK_FUZZ)
  add_compile_options("$<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
endif()
