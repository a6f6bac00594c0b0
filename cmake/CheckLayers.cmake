# Fails when a source includes a header of a layer above its own folder.
#   cmake -DROOT=<source tree> -P CheckLayers.cmake
# Layers, lowest first: text, scale, tunfile, scala (the core); then every
# other folder of code beside the core (mts, sound, generate, scalefile, the
# audio and MIDI adapters, ...); then document, the list of scales and its
# commands; then app and tools, which do not include each other; then tests,
# bench and fuzz, which may include anything. Only app, tools and the last
# three may include a Qt header.

cmake_minimum_required(VERSION 3.25)

if(NOT ROOT)
    message(FATAL_ERROR "CheckLayers.cmake needs -DROOT=<source tree>")
endif()

set(QUENBAR_LAYER_text 0)
set(QUENBAR_LAYER_scale 1)
set(QUENBAR_LAYER_tunfile 2)
set(QUENBAR_LAYER_scala 3)
set(QUENBAR_LAYER_BESIDE_CORE 4)
set(QUENBAR_LAYER_document 5)
set(QUENBAR_LAYER_app 6)
set(QUENBAR_LAYER_tools 6)
set(QUENBAR_LAYER_tests 9)
set(QUENBAR_LAYER_bench 9)
set(QUENBAR_LAYER_fuzz 9)

function(layer_of folder out)
    if(DEFINED QUENBAR_LAYER_${folder})
        set(${out} ${QUENBAR_LAYER_${folder}} PARENT_SCOPE)
    else()
        set(${out} ${QUENBAR_LAYER_BESIDE_CORE} PARENT_SCOPE)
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
    layer_of(${folder} nLayer)
    if(nLayer GREATER_EQUAL 9)
        continue()
    endif()
    file(GLOB_RECURSE sources RELATIVE ${ROOT} ${ROOT}/${folder}/*.h ${ROOT}/${folder}/*.cpp)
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
                if(nTargetLayer GREATER nLayer OR (nTargetLayer EQUAL nLayer
                                                   AND nLayer GREATER QUENBAR_LAYER_document))
                    list(APPEND faults "${source} includes ${header}, a header of a higher layer")
                endif()
            elseif(nLayer LESS QUENBAR_LAYER_app AND line MATCHES "<(Q[A-Za-z]*)")
                list(APPEND faults "${source} includes the Qt header <${CMAKE_MATCH_1}>")
            endif()
        endforeach()
    endforeach()
endforeach()

if(faults)
    list(JOIN faults "\n  " text)
    message(FATAL_ERROR "Layers only look down (text, scale, tunfile, scala, then the rest):\n  ${text}")
endif()
