# The language files made at build time from committed sources, with python3 and msgfmt:
#   - the built-in German wrench block as C++ data, compiled into norvane_datastore;
#   - the run directory's language database <build>/run/norvane_i18n.db;
#   - the catalogs: po/<lang>.po → <build>/run/share/locale/<lang>/LC_MESSAGES/norvane.mo, the
#     widget kit's po/widgets/<lang>.po → Ardelnix_Widgets.mo and the framework's po/base/<lang>.po →
#     Ardelnix_Base.mo beside it.
# The program's post-build step adds the infrastructure tables to <build>/run/norvane.db.
# Neither needs the console fonts the glyph files were once drawn from (tools/languages/make_glyphs.py).
include(${CMAKE_CURRENT_LIST_DIR}/Python.cmake)
find_program(NORVANE_MSGFMT msgfmt REQUIRED)
# Applies the infrastructure tables to the run directory's database (the program never creates them).
find_program(NORVANE_SQLITE3 sqlite3 REQUIRED)
set(NORVANE_INFRASTRUCTURE_SQL ${CMAKE_SOURCE_DIR}/data/sql/infrastructure_tables.sql)

set(NORVANE_RUN_DIR ${CMAKE_BINARY_DIR}/run)
file(MAKE_DIRECTORY ${NORVANE_RUN_DIR})

set(_language_tool ${CMAKE_SOURCE_DIR}/tools/languages/make_language_data.py)
set(_language_source ${CMAKE_SOURCE_DIR}/data/languages)
file(GLOB _language_inputs CONFIGURE_DEPENDS ${_language_source}/*.txt)

# Two commands for two targets: one output used by two targets could run twice at once.
set(_builtin_cpp ${CMAKE_BINARY_DIR}/generated/builtin_language_data.cpp)
add_custom_command(
  OUTPUT ${_builtin_cpp}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
  COMMAND ${NORVANE_PYTHON} ${_language_tool} --source ${_language_source} --cpp ${_builtin_cpp}
  DEPENDS ${_language_tool} ${_language_inputs}
  COMMENT "Built-in language block"
  VERBATIM)
target_sources(norvane_datastore PRIVATE ${_builtin_cpp})

set(_language_db ${NORVANE_RUN_DIR}/norvane_i18n.db)
add_custom_command(
  OUTPUT ${_language_db}
  COMMAND ${NORVANE_PYTHON} ${_language_tool} --source ${_language_source} --db ${_language_db}
  DEPENDS ${_language_tool} ${_language_inputs}
  COMMENT "Language database norvane_i18n.db"
  VERBATIM)

set(_catalogs)
# One catalog per language and text domain: po/<lang>.po for "norvane", po/widgets/<lang>.po for
# the widget kit's "Ardelnix_Widgets", po/base/<lang>.po for the framework's "Ardelnix_Base".
foreach(_domain_dir norvane:po Ardelnix_Widgets:po/widgets Ardelnix_Base:po/base)
  string(REPLACE ":" ";" _pair ${_domain_dir})
  list(GET _pair 0 _domain)
  list(GET _pair 1 _folder)
  file(GLOB _po_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${_folder}/*.po)
  foreach(_po IN LISTS _po_files)
    get_filename_component(_lang ${_po} NAME_WE)
    set(_dir ${NORVANE_RUN_DIR}/share/locale/${_lang}/LC_MESSAGES)
    add_custom_command(
      OUTPUT ${_dir}/${_domain}.mo
      COMMAND ${CMAKE_COMMAND} -E make_directory ${_dir}
      COMMAND ${NORVANE_MSGFMT} --check -o ${_dir}/${_domain}.mo ${_po}
      DEPENDS ${_po}
      COMMENT "Catalog ${_lang}/${_domain}.mo"
      VERBATIM)
    list(APPEND _catalogs ${_dir}/${_domain}.mo)
  endforeach()
endforeach()

# The run directory's language files. The data store's tests read them, so every program linking
# the data store has them made first (the sanitizer build makes only the test programs).
add_custom_target(norvane_language_files ALL DEPENDS ${_language_db} ${_catalogs})
add_dependencies(norvane_datastore norvane_language_files)
