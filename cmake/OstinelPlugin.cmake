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

target_compile_definitions(Ostinel
  PUBLIC
    JUCE_VST3_CAN_REPLACE_VST2=0
    JUCE_USE_CURL=0
    JUCE_WEB_BROWSER=0
    JUCE_USE_FLAC=0
    JUCE_USE_OGGVORBIS=0
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_JACK=1
    JUCE_MODAL_LOOPS_PERMITTED=1)

file(GLOB OSTINEL_RESOURCE_FILES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/resources/*.json)
if(OSTINEL_RESOURCE_FILES)
  juce_add_binary_data(OstinelResources SOURCES ${OSTINEL_RESOURCE_FILES})
  set_target_properties(OstinelResources PROPERTIES POSITION_INDEPENDENT_CODE ON)
  target_link_libraries(Ostinel PRIVATE OstinelResources)
endif()

# The JUCE-using subsystems compile into the plug-in's shared code.
function(ostinel_add_juce_sources folder)
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
  if(sources)
    target_sources(Ostinel PRIVATE ${sources})
    ostinel_source_warnings(${sources})
  endif()
endfunction()

ostinel_add_juce_sources(vocabulary)
ostinel_add_juce_sources(processor)
ostinel_add_juce_sources(editor)

target_include_directories(Ostinel PUBLIC ${PROJECT_SOURCE_DIR})

target_link_libraries(Ostinel
  PRIVATE
    ostinel_language
    juce::juce_audio_utils
    juce::juce_audio_devices
    juce::juce_audio_formats
    juce::juce_audio_processors
    juce::juce_gui_extra
  PUBLIC
    juce::juce_recommended_config_flags
    juce::juce_recommended_lto_flags)

# A target that uses the plug-in's shared code sees what its sources see.
function(ostinel_link_shared_code target)
  target_link_libraries(${target} PRIVATE Ostinel ostinel_language)
  target_include_directories(${target} PRIVATE $<TARGET_PROPERTY:Ostinel,INCLUDE_DIRECTORIES>)
  target_compile_definitions(${target} PRIVATE $<TARGET_PROPERTY:Ostinel,COMPILE_DEFINITIONS>)
endfunction()
