# Compiler settings shared by every target of the project.
add_library(kivora_options INTERFACE)
target_compile_features(kivora_options INTERFACE cxx_std_20)
target_compile_definitions(kivora_options INTERFACE
    QT_NO_CAST_FROM_ASCII
    QT_NO_CONTEXTLESS_CONNECT
    QT_NO_KEYWORDS)
if(MSVC)
    target_compile_options(kivora_options INTERFACE /utf-8 /W4)
else()
    target_compile_options(kivora_options INTERFACE -Wall -Wextra -Wpedantic)
endif()
