# The plug-in target: its shared-code archive compiles JUCE's modules once, and the VST3,
# the standalone program and the JUCE tests all link it.
find_package(JUCE CONFIG REQUIRED)

juce_add_plugin(Ostinel
  PRODUCT_NAME "Ostinel"
  COMPANY_NAME "Quillmere Audio"
  PLUGIN_MANUFACTURER_CODE Qlmr
  PLUGIN_CODE Ostn
  VERSION 0.4.2
  FORMATS VST3 Standalone
  IS_SYNTH TRUE
  NEEDS_MIDI_INPUT TRUE
  NEEDS_MIDI_OUTPUT TRUE
  IS_MIDI_EFFECT FALSE
  EDITOR_WANTS_KEYBOARD_FOCUS TRUE
  VST3_CATEGORIES Instrument Tools
  COPY_PLUGIN_AFTER_BUILD FALSE)

# The module shares its host's process: it exports only its entry points, so that no class of
# ours binds to a host's class of the same name (a host's own UndoHistory, say).
target_link_options(Ostinel_VST3 PRIVATE -Wl,--version-script=${PROJECT_SOURCE_DIR}/cmake/Vst3Exports.map)
set_property(TARGET Ostinel_VST3 APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/cmake/Vst3Exports.map)

# A sanitizer's runtime is linked into the executable that loads the plug-in, so a sanitized
# VST3 module leaves the runtime's symbols to it, where JUCE asks for every symbol to be defined.
if(CMAKE_CXX_FLAGS MATCHES "-fsanitize=")
  target_link_options(Ostinel_VST3 PRIVATE -Wl,-z,undefs)
endif()

# Debian's JUCE ships no VST2 headers and strips the bundled codecs; JUCE is used under its GPL terms.
set(OSTINEL_JUCE_DEFINITIONS
  JUCE_VST3_CAN_REPLACE_VST2=0
  JUCE_USE_CURL=0
  JUCE_WEB_BROWSER=0
  JUCE_USE_FLAC=0
  JUCE_USE_OGGVORBIS=0
  JUCE_DISPLAY_SPLASH_SCREEN=0
  JUCE_MODAL_LOOPS_PERMITTED=1)

# The standalone program is an application of its own around the framework's plug-in holder.
target_compile_definitions(Ostinel PUBLIC ${OSTINEL_JUCE_DEFINITIONS} JUCE_JACK=1 JUCE_USE_CUSTOM_PLUGIN_STANDALONE_APP=1)

file(GLOB OSTINEL_RESOURCE_FILES CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/resources/*.json
  ${PROJECT_SOURCE_DIR}/resources/*.ttf
  ${PROJECT_SOURCE_DIR}/resources/*.svg)
if(OSTINEL_RESOURCE_FILES)
  juce_add_binary_data(OstinelResources SOURCES ${OSTINEL_RESOURCE_FILES})
  set_target_properties(OstinelResources PROPERTIES POSITION_INDEPENDENT_CODE ON)
  target_link_libraries(Ostinel PRIVATE OstinelResources)
endif()

# JUCE's headers are most of what a JUCE-using source compiles: a target of many such sources
# compiles them once.
function(ostinel_precompile_juce target)
  target_precompile_headers(${target} PRIVATE <juce_audio_utils/juce_audio_utils.h> <juce_gui_extra/juce_gui_extra.h>)
endfunction()

# Each JUCE-using layer is a library of its own (cmake/OstinelLayers.cmake) that links the layers
# below it; its objects go into the plug-in's shared code, and it compiles with the plug-in's JUCE
# includes and definitions, so JUCE's modules compile once.
function(ostinel_add_juce_layer layer)
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${layer}/*.cpp)
  add_library(ostinel_${layer} OBJECT ${sources})
  ostinel_layer_headers(ostinel_${layer} ${layer})
  target_link_libraries(ostinel_${layer} PUBLIC ${ARGN})
  target_include_directories(ostinel_${layer} PRIVATE $<TARGET_PROPERTY:Ostinel,INCLUDE_DIRECTORIES>)
  target_compile_definitions(ostinel_${layer} PRIVATE $<TARGET_PROPERTY:Ostinel,COMPILE_DEFINITIONS>)
  target_compile_options(ostinel_${layer} PRIVATE $<TARGET_PROPERTY:Ostinel,COMPILE_OPTIONS>)
  # Its sources include the generated BinaryData.h, which must exist before they compile.
  if(TARGET OstinelResources)
    add_dependencies(ostinel_${layer} OstinelResources)
  endif()
  ostinel_warnings(ostinel_${layer})
  ostinel_precompile_juce(ostinel_${layer})
  target_sources(Ostinel PRIVATE $<TARGET_OBJECTS:ostinel_${layer}>)
endfunction()

ostinel_add_juce_layer(vocabulary ostinel_mutation)
ostinel_add_juce_layer(processor ostinel_vocabulary)
ostinel_add_juce_layer(editor ostinel_processor)
ostinel_add_juce_layer(standalone ostinel_editor)

target_link_libraries(Ostinel
  PRIVATE
    ostinel_language
    ostinel_mutation
    juce::juce_audio_utils
    juce::juce_audio_devices
    juce::juce_audio_formats
    juce::juce_audio_processors
    juce::juce_gui_extra
  PUBLIC
    juce::juce_recommended_config_flags
    juce::juce_recommended_lto_flags)

# A target that uses the plug-in's shared code sits on top of every layer.
function(ostinel_link_shared_code target)
  target_link_libraries(${target} PRIVATE Ostinel ostinel_language ostinel_mutation)
  ostinel_on_top(${target})
  target_include_directories(${target} PRIVATE $<TARGET_PROPERTY:Ostinel,INCLUDE_DIRECTORIES>)
  target_compile_definitions(${target} PRIVATE $<TARGET_PROPERTY:Ostinel,COMPILE_DEFINITIONS>)
endfunction()
