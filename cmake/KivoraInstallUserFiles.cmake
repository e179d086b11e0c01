# Run by `cmake --install` after the fixed files (see KivoraInstall.cmake), with the
# kivora_* variables set there and CMAKE_INSTALL_PREFIX the prefix chosen at install time.

# The path PATH under the prefix, where the files go now (with DESTDIR for a staged install).
function(kivora_staged_path output_var path)
    set(${output_var} "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${path}" PARENT_SCOPE)
endfunction()

# A quoted Exec argument of a desktop entry: inside the quotes " ` $ and \ take a
# backslash; then the entry's own string escapes double every backslash, and field codes
# make % into %%.
function(kivora_desktop_exec_argument output_var text)
    string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" text "${text}")
    string(REPLACE "\\" "\\\\" text "${text}")
    string(REPLACE "%" "%%" text "${text}")
    set(${output_var} "\"${text}\"" PARENT_SCOPE)
endfunction()

kivora_staged_path(schedule "${kivora_program_dir}/remin.ini")
if(EXISTS "${schedule}")
    message(STATUS "Kept (the user's reminders): ${schedule}")
else()
    file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${kivora_program_dir}" TYPE FILE
        FILES "${kivora_default_schedule}")
endif()

kivora_desktop_exec_argument(KIVORA_MANAGER_EXEC
    "${CMAKE_INSTALL_PREFIX}/${kivora_bin_dir}/kivora-manager")
kivora_staged_path(desktop_entry "${kivora_applications_dir}/${kivora_app_id}.desktop")
message(STATUS "Installing: ${desktop_entry}")
configure_file("${kivora_desktop_template}" "${desktop_entry}" @ONLY)
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${CMAKE_INSTALL_PREFIX}/${kivora_applications_dir}/${kivora_app_id}.desktop")

kivora_staged_path(program_folder "${kivora_program_dir}")
message(STATUS "Kivora keeps each user's notes in ${program_folder} where that user may "
    "write it, else in the user's ~/.local/share/kivora.")
