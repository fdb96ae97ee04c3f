# The poster test reads the QR code of the rendered picture back with zxing-cpp (Debian: libzxing-dev),
# found as REQUIRED by the top-level CMakeLists.txt (the app's ticket scanner uses it too): without the
# library the build fails, the test is never skipped.
target_link_libraries(tst_poster_picture PRIVATE ZXing::ZXing)
