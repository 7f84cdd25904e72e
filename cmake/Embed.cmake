# norvane_embed(<target> <name> <files...>)
# Embeds committed files (pictures) into <target> as byte arrays, made at build time from the files:
#   extern const unsigned char <name>_<stem>[];  extern const std::size_t <name>_<stem>_size;
# for each file, <stem> being its file name without extension, non-alphanumerics turned to '_'.
# The declarations are written to <binary>/generated/<name>.h, the data to <binary>/generated/<name>.cpp.
function(norvane_embed target name)
  set(_out_dir ${CMAKE_BINARY_DIR}/generated)
  set(_cpp ${_out_dir}/${name}.cpp)
  set(_h ${_out_dir}/${name}.h)
  set(_files)
  foreach(_f IN LISTS ARGN)
    get_filename_component(_abs ${_f} ABSOLUTE BASE_DIR ${CMAKE_SOURCE_DIR})
    list(APPEND _files ${_abs})
  endforeach()
  add_custom_command(
    OUTPUT ${_cpp} ${_h}
    COMMAND ${CMAKE_COMMAND} -DNAME=${name} -DOUT_CPP=${_cpp} -DOUT_H=${_h} "-DFILES=${_files}"
            -P ${CMAKE_SOURCE_DIR}/cmake/EmbedFiles.cmake
    DEPENDS ${_files} ${CMAKE_SOURCE_DIR}/cmake/EmbedFiles.cmake
    COMMENT "Embedding ${name}"
    VERBATIM)
  target_sources(${target} PRIVATE ${_cpp} ${_h})
endfunction()
