// The device peers of the device tests (pseudo-terminal pairs), shared with these tests.
#include "../devices/PeersDispositius.cpp"
