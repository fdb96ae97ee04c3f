# The poster test reads the QR code of the rendered picture back with zxing-cpp (Debian: libzxing-dev).
# REQUIRED: without the library the test must fail to build, not be skipped.
find_package(ZXing REQUIRED)
target_link_libraries(tst_poster_picture PRIVATE ZXing::ZXing)
