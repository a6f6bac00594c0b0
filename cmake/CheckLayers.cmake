# Fails when a source includes a header of a folder that is not below its own,
# or defines a member of a class whose header is in another folder.
#   cmake -DROOT=<source tree> -P CheckLayers.cmake
# Every folder of code has a level; a source may include headers of its own
# folder and of folders on lower levels only, so two folders on one level never
# include each other. Lowest first:
#   0  text, jack              byte strings and number text; the JACK client
#      midifile                Standard MIDI Files, read and written
#   1  scale                   the dataset record, tuning arithmetic, channels
#   2  tunfile, mts, sound     the tuning file; MIDI tuning messages; the synth
#   3  scala, midi, audio      Scala files; MIDI ports and audio output (on jack)
#   4  makescale               making scales: intervals, generators, recipes,
#                              the shape of a scale (on scala)
#      retune                  the retuner (on the synth's tables and mts)
#   5  changescale             changing scales: stretch, mode, retuning a key,
#                              mapping (on makescale)
#      scalefile               the front door for scale files (on makescale,
#                              for the exact ratios of the exports)
#      analysis                the structure of a scale (on makescale)
#   6  document                the list of scales and its commands
#   7  app, tools              the editor and the command-line tool (app's
#                              own folders have levels below)
#   9  tests, bench, fuzz      may include anything
# A folder of code that is missing here is a fault too, so that a new folder
# is placed on purpose. Only app, tools and level 9 may include a Qt header.

cmake_minimum_required(VERSION 3.25)

if(NOT ROOT)
    message(FATAL_ERROR "CheckLayers.cmake needs -DROOT=<source tree>")
endif()

set(QUENBAR_LAYER_text 0)
set(QUENBAR_LAYER_jack 0)
set(QUENBAR_LAYER_midifile 0)
set(QUENBAR_LAYER_scale 1)
set(QUENBAR_LAYER_tunfile 2)
set(QUENBAR_LAYER_mts 2)
set(QUENBAR_LAYER_sound 2)
set(QUENBAR_LAYER_scala 3)
set(QUENBAR_LAYER_midi 3)
set(QUENBAR_LAYER_audio 3)
set(QUENBAR_LAYER_makescale 4)
set(QUENBAR_LAYER_retune 4)
set(QUENBAR_LAYER_changescale 5)
set(QUENBAR_LAYER_scalefile 5)
set(QUENBAR_LAYER_analysis 5)
set(QUENBAR_LAYER_document 6)
set(QUENBAR_LAYER_app 7)
set(QUENBAR_LAYER_tools 7)
set(QUENBAR_LAYER_tests 9)
set(QUENBAR_LAYER_bench 9)
set(QUENBAR_LAYER_fuzz 9)
set(QUENBAR_LAYER_QT 7)

function(layer_of folder out)
    if(DEFINED QUENBAR_LAYER_${folder})
        set(${out} ${QUENBAR_LAYER_${folder}} PARENT_SCOPE)
    else()
        set(${out} "" PARENT_SCOPE)
    endif()
endfunction()

file(GLOB entries LIST_DIRECTORIES true RELATIVE ${ROOT} ${ROOT}/*)
set(folders "")
foreach(entry IN LISTS entries)
    if(IS_DIRECTORY ${ROOT}/${entry} AND NOT entry MATCHES "^(\\.|build)")
        list(APPEND folders ${entry})
    endif()
endforeach()

set(faults "")
foreach(folder IN LISTS folders)
    file(GLOB_RECURSE sources RELATIVE ${ROOT} ${ROOT}/${folder}/*.h ${ROOT}/${folder}/*.cpp)
    layer_of(${folder} nLayer)
    if(nLayer STREQUAL "")
        if(sources)
            list(APPEND faults "${folder}/ holds code but has no level in the layers")
        endif()
        continue()
    endif()
    if(nLayer GREATER_EQUAL 9)
        continue()
    endif()
    foreach(source IN LISTS sources)
        file(STRINGS ${ROOT}/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
        foreach(line IN LISTS includes)
            if(line MATCHES "\"([A-Za-z0-9_]+)/[^\"]*\"")
                set(header "${CMAKE_MATCH_0}")
                set(target ${CMAKE_MATCH_1})
                if(NOT target IN_LIST folders OR target STREQUAL folder)
                    continue()
                endif()
                layer_of(${target} nTargetLayer)
                if(nTargetLayer STREQUAL "")
                    continue()
                elseif(nTargetLayer GREATER nLayer)
                    list(APPEND faults "${source} includes ${header}, a header of a higher layer")
                elseif(nTargetLayer EQUAL nLayer)
                    list(APPEND faults "${source} includes ${header}, a header of a folder on its own level")
                endif()
            elseif(nLayer LESS QUENBAR_LAYER_QT AND line MATCHES "<(Q[A-Za-z]*)")
                list(APPEND faults "${source} includes the Qt header <${CMAKE_MATCH_1}>")
            endif()
        endforeach()
    endforeach()
endforeach()

# The editor's folders under app/ have levels of their own, lowest first. The
# windows share one level, so that no window's folder includes another's; what
# more than one window shows lies below them, and only the assembly, which
# puts the windows together, sees them all:
#   0  common                  the session, the commands, the shared boxes
#   1  scaleviews              the views of a scale: note table, piano,
#                              picture, player (Scale window and New scale)
#      midichoices             the MIDI input box and the kind of tuning
#                              message the user chose
#   2  listwindow, scalewindow, newscale, midimenu, retunewindow
#                              the windows: the list, the Scale window, the
#                              windows that make scales, the MIDI commands,
#                              the retuning window
#   3  assembly                the editor put together, the application object
# app/main.cpp lies above them all.
set(QUENBAR_APP_LAYER_common 0)
set(QUENBAR_APP_LAYER_scaleviews 1)
set(QUENBAR_APP_LAYER_midichoices 1)
set(QUENBAR_APP_LAYER_listwindow 2)
set(QUENBAR_APP_LAYER_scalewindow 2)
set(QUENBAR_APP_LAYER_newscale 2)
set(QUENBAR_APP_LAYER_midimenu 2)
set(QUENBAR_APP_LAYER_retunewindow 2)
set(QUENBAR_APP_LAYER_assembly 3)
file(GLOB app_entries LIST_DIRECTORIES true RELATIVE ${ROOT}/app ${ROOT}/app/*)
foreach(window IN LISTS app_entries)
    if(NOT IS_DIRECTORY ${ROOT}/app/${window})
        continue()
    endif()
    file(GLOB_RECURSE sources RELATIVE ${ROOT} ${ROOT}/app/${window}/*.h
         ${ROOT}/app/${window}/*.cpp)
    if(NOT DEFINED QUENBAR_APP_LAYER_${window})
        if(sources)
            list(APPEND faults "app/${window}/ holds code but has no level among the windows")
        endif()
        continue()
    endif()
    foreach(source IN LISTS sources)
        file(STRINGS ${ROOT}/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"app/")
        foreach(line IN LISTS includes)
            if(NOT line MATCHES "\"app/([A-Za-z0-9_]+)/[^\"]*\"")
                continue()
            endif()
            set(header "${CMAKE_MATCH_0}")
            set(target ${CMAKE_MATCH_1})
            if(target STREQUAL window OR NOT DEFINED QUENBAR_APP_LAYER_${target})
                continue()
            elseif(QUENBAR_APP_LAYER_${target} GREATER QUENBAR_APP_LAYER_${window})
                list(APPEND faults "${source} includes ${header}, a header of a folder above it in app/")
            elseif(QUENBAR_APP_LAYER_${target} EQUAL QUENBAR_APP_LAYER_${window})
                list(APPEND faults "${source} includes ${header}, a header of a folder beside it in app/")
            endif()
        endforeach()
    endforeach()
endforeach()

# A source defines members only of classes at home in its own folder (a
# window's folder under app/): of a class declared in a header there, or in
# the source itself. A folder that defines another folder's members hides
# from the include check what it builds on, so a lower layer could declare
# what only a higher one defines. A name that no header of the tree declares
# as a class (a namespace, a class of a library) is left alone.
function(home_of path out)
    if(path MATCHES "^app/([A-Za-z0-9_]+)/")
        set(${out} "app/${CMAKE_MATCH_1}" PARENT_SCOPE)
    elseif(path MATCHES "^([A-Za-z0-9_]+)/")
        set(${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
    endif()
endfunction()

# A class is declared where its name is followed by its body or its bases (a
# forward declaration ends in ";" and gives it no home).
set(class_regex "^[ \t]*(template[ \t]*<[^>]*>[ \t]*)?")
string(APPEND class_regex "(class|struct)[ \t]+([A-Za-z_][A-Za-z0-9_]*)[ \t]*(final|:|[{]|$)")
set(member_regex "([A-Za-z_][A-Za-z0-9_]*)::(~?[A-Za-z_][A-Za-z0-9_]*|operator[^(]*)[ \t]*[(]")
set(leveled_sources "")
foreach(folder IN LISTS folders)
    layer_of(${folder} nLayer)
    if(NOT nLayer STREQUAL "" AND nLayer LESS 9)
        file(GLOB_RECURSE headers RELATIVE ${ROOT} ${ROOT}/${folder}/*.h)
        foreach(header IN LISTS headers)
            home_of(${header} home)
            file(STRINGS ${ROOT}/${header} declarations REGEX "${class_regex}")
            foreach(line IN LISTS declarations)
                string(REGEX MATCH "${class_regex}" ignored "${line}")
                list(APPEND QUENBAR_HOMES_OF_${CMAKE_MATCH_3} ${home})
            endforeach()
        endforeach()
        file(GLOB_RECURSE sources RELATIVE ${ROOT} ${ROOT}/${folder}/*.cpp)
        list(APPEND leveled_sources ${sources})
    endif()
endforeach()
foreach(source IN LISTS leveled_sources)
    home_of(${source} home)
    # A definition starts its line, after nothing but its return type.
    file(STRINGS ${ROOT}/${source} definitions
         REGEX "^([A-Za-z_][A-Za-z0-9_:<>,*& ]*[ *&])?${member_regex}")
    file(STRINGS ${ROOT}/${source} own_classes REGEX "${class_regex}")
    foreach(line IN LISTS definitions)
        string(REGEX MATCH "${member_regex}" member "${line}")
        set(class ${CMAKE_MATCH_1})
        if(NOT DEFINED QUENBAR_HOMES_OF_${class} OR home IN_LIST QUENBAR_HOMES_OF_${class})
            continue()
        endif()
        set(declared_here FALSE)
        foreach(own IN LISTS own_classes)
            string(REGEX MATCH "${class_regex}" ignored "${own}")
            if(CMAKE_MATCH_3 STREQUAL class)
                set(declared_here TRUE)
            endif()
        endforeach()
        if(NOT declared_here)
            list(GET QUENBAR_HOMES_OF_${class} 0 class_home)
            string(REGEX REPLACE "[ \t]*[(]$" "" member "${member}")
            list(APPEND faults "${source} defines ${member}, a member of a class of ${class_home}/")
        endif()
    endforeach()
endforeach()

if(faults)
    list(JOIN faults "\n  " text)
    message(FATAL_ERROR "Layers only look down (see the levels in CheckLayers.cmake):\n  ${text}")
endif()
