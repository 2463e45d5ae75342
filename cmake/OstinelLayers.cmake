# The folders are layers: language <- mutation <- vocabulary <- processor <- editor <- standalone,
# with the plug-in, the standalone program, the tools, the tests and the benchmarks on top. Each
# layer is a library that links only the layers below it, and a layer's headers are reachable only
# through a folder of its own that holds nothing but a link to the layer's folder: a source sees
# the headers of its own layer and of the layers it links, so including a header from a layer
# above fails to compile. What sits on top includes from the source root.
function(ostinel_layer_headers target layer)
  set(folder ${PROJECT_BINARY_DIR}/layers/${layer})
  file(MAKE_DIRECTORY ${folder})
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${layer} ${folder}/${layer} SYMBOLIC)
  target_include_directories(${target} PUBLIC ${folder})
endfunction()

# A target on top of the layers sees every folder.
function(ostinel_on_top target)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
endfunction()
