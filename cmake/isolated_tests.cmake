# Every test runs in an environment of its own, whatever the caller's desktop session holds:
# a home and XDG folders in the build tree (a run never writes the developer's own home), no
# session bus (Qt would autolaunch one that writes into the home), a fixed locale (fontconfig
# and the tools read names in it), no display (a test that needs one starts its own), and none
# of the variables by which a desktop scales, themes or feeds Qt. A test's own ENVIRONMENT wins.
set(PTS_SESSION_VARIABLES
    DISPLAY WAYLAND_DISPLAY XAUTHORITY SESSION_MANAGER XDG_SESSION_TYPE XDG_CURRENT_DESKTOP
    XDG_SESSION_DESKTOP DESKTOP_SESSION GNOME_DESKTOP_SESSION_ID KDE_FULL_SESSION XDG_DATA_DIRS XDG_CONFIG_DIRS
    LANGUAGE LC_ALL LC_CTYPE LC_MESSAGES LC_NUMERIC LC_TIME LC_COLLATE LC_MONETARY LC_PAPER LC_NAME
    LC_ADDRESS LC_TELEPHONE LC_MEASUREMENT LC_IDENTIFICATION
    QT_QPA_PLATFORM QT_QPA_PLATFORMTHEME QT_STYLE_OVERRIDE QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS
    QT_FONT_DPI QT_AUTO_SCREEN_SCALE_FACTOR QT_ENABLE_HIGHDPI_SCALING QT_SCALE_FACTOR_ROUNDING_POLICY
    QT_USE_PHYSICAL_DPI QT_DEVICE_PIXEL_RATIO QT_IM_MODULE QT_PLUGIN_PATH QT_QPA_PLATFORM_PLUGIN_PATH
    QT_WAYLAND_SHELL_INTEGRATION QT_WAYLAND_DECORATION QT_ACCESSIBILITY QT_LINUX_ACCESSIBILITY_ALWAYS_ON
    GTK_IM_MODULE XMODIFIERS FONTCONFIG_FILE FONTCONFIG_PATH)

# Called deferred, at the end of each directory with tests: CMake sets a test's properties only
# in the directory that added it.
function(pts_isolate_tests)
  get_property(tests DIRECTORY PROPERTY TESTS)
  foreach(test IN LISTS tests)
    get_test_property(${test} ENVIRONMENT own)
    set(own_names "")
    foreach(entry IN LISTS own)
      string(REGEX REPLACE "=.*" "" name "${entry}")
      list(APPEND own_names ${name})
    endforeach()
    set(home ${PROJECT_BINARY_DIR}/test-homes/${test})
    file(MAKE_DIRECTORY ${home}/runtime)
    file(CHMOD ${home}/runtime DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
    set(modifications
        HOME=set:${home} XDG_CONFIG_HOME=set:${home}/.config XDG_DATA_HOME=set:${home}/.local/share
        XDG_CACHE_HOME=set:${home}/.cache XDG_STATE_HOME=set:${home}/.local/state XDG_RUNTIME_DIR=set:${home}/runtime
        DBUS_SESSION_BUS_ADDRESS=set:disabled: LANG=set:C.UTF-8)
    foreach(name IN LISTS PTS_SESSION_VARIABLES)
      list(APPEND modifications ${name}=unset:)
    endforeach()
    if(own_names)
      list(JOIN own_names "|" own_pattern)
      list(FILTER modifications EXCLUDE REGEX "^(${own_pattern})=")
    endif()
    set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT_MODIFICATION ${modifications})
  endforeach()
endfunction()
