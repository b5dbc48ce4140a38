# Read by ctest after the discovered tests: the soak runs long under the sanitizers, so it gets a
# label of its own (ctest -L soak) and a longer limit.
set_tests_properties(Soak.ScreensRunForThousandsOfFramesWithBoundedParticlesAndFlatMemory
  PROPERTIES LABELS soak TIMEOUT 5400)
