# Read by ctest after the discovered tests: the tests that ask "localhost" all
# meet at 127.0.0.1:161, one serving a printer there and one expecting nothing
# to listen, so they never run at the same time.
set_tests_properties(PrinterCheck.HostNameIsResolved Cli.HostNameIsFollowedByTheAddressAsked
                     PROPERTIES RESOURCE_LOCK localhost)
