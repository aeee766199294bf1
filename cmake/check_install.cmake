cmake_minimum_required(VERSION 3.25)
# Installs the build into a scratch prefix and checks the layout: the program,
# its man page, the desktop entry, the MIME description and both icons, each
# where desktops and man look for them. Run by CTest (InstallLayout).
#   cmake -DBUILD_DIR=<build> -DPREFIX=<scratch> -P check_install.cmake
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()

function(expect_file path)
  if(NOT EXISTS "${PREFIX}/${path}")
    message(FATAL_ERROR "missing after install: ${path}")
  endif()
endfunction()

function(expect_line path line)
  file(STRINGS "${PREFIX}/${path}" lines)
  if(NOT "${line}" IN_LIST lines)
    message(FATAL_ERROR "${path} lacks the line: ${line}")
  endif()
endfunction()

expect_file(bin/velonyx)
expect_file(share/man/man1/velonyx.1)
expect_line(share/applications/velonyx.desktop "Exec=velonyx %f")
expect_line(share/applications/velonyx.desktop "Icon=velonyx")
expect_line(share/applications/velonyx.desktop "Categories=Graphics;2DGraphics;RasterGraphics;Viewer;")
# Tapes, snapshots and disk images are opened by emulators: the program reads
# their screens but claims none of their types for itself.
file(STRINGS "${PREFIX}/share/applications/velonyx.desktop" claimed REGEX "^MimeType=")
string(TOLOWER "${claimed}" claimed)
foreach(type tap tzx sna z80 szx trd scl tape snapshot disk hobeta)
  if(claimed MATCHES "${type}")
    message(FATAL_ERROR "velonyx.desktop claims a ${type} type: ${claimed}")
  endif()
endforeach()
expect_file(share/mime/packages/velonyx.xml)
file(READ "${PREFIX}/share/mime/packages/velonyx.xml" mime)
foreach(glob [[<glob pattern="*.scr" weight="10"/>]] [[<glob pattern="*.xpc"/>]] [[<glob pattern="*.xpv"/>]])
  string(FIND "${mime}" "${glob}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "velonyx.xml lacks ${glob}")
  endif()
endforeach()

# Each icon a PNG of its size: width and height in the header at bytes 16-23.
foreach(size 48 128)
  set(icon "share/icons/hicolor/${size}x${size}/apps/velonyx.png")
  expect_file(${icon})
  file(READ "${PREFIX}/${icon}" header LIMIT 24 HEX)
  math(EXPR hex "${size}" OUTPUT_FORMAT HEXADECIMAL)
  string(SUBSTRING "${hex}" 2 -1 digits)
  string(LENGTH "${digits}" length)
  while(length LESS 8)
    string(PREPEND digits "0")
    string(LENGTH "${digits}" length)
  endwhile()
  string(TOLOWER "89504e470d0a1a0a0000000d49484452${digits}${digits}" expected)
  if(NOT header STREQUAL expected)
    message(FATAL_ERROR "${icon} is not a ${size}x${size} PNG (${header})")
  endif()
endforeach()

# The installed program runs and names the converter in its help.
execute_process(COMMAND "${PREFIX}/bin/velonyx" --help OUTPUT_VARIABLE help RESULT_VARIABLE result)
string(FIND "${help}" "velonyx --convert KIND" at)
if(NOT result EQUAL 0 OR at EQUAL -1)
  message(FATAL_ERROR "the installed velonyx --help does not list --convert")
endif()
file(REMOVE_RECURSE "${PREFIX}")
