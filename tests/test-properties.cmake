# Read by ctest after the discovered tests, so that their names are known.

# The tests that ask "localhost" all meet at 127.0.0.1:161, one serving a
# printer there and one expecting nothing to listen: never at the same time.
set_tests_properties(PrinterCheck.HostNameIsResolved Cli.HostNameIsFollowedByTheAddressAsked
                     PROPERTIES RESOURCE_LOCK localhost)

# The tables that time each behaviour through both drivers to some 30 ms run
# alone, so that the other tests' work cannot make them late.
set_tests_properties(Engine.WaitsAndRepliesAsInASingleCheck Findings.EachAgentBehaviourIsToldForWhatItIs
                     PROPERTIES RUN_SERIAL TRUE)

# A neighbour place that is never given back shows as a check that never
# starts: a minute, not ctest's default of 25, ends such a run.
set_tests_properties(Engine.OnlyAddressesWaitingForTheirFirstAnswerHoldNeighbourPlaces PROPERTIES TIMEOUT 60)

# A wake of the engine that is lost leaves it waiting for a check the feed
# has: a minute ends such a run too.
set_tests_properties(Engine.ACheckTheFeedHasOnlyLaterStartsWhenTheFeedWakesTheEngine PROPERTIES TIMEOUT 60)

# The discovery tests' agents all listen at loopback's broadcast address, and
# each hears the others' questions: one at a time.
set_tests_properties(Discovery.EverySenderOfAGetResponseToTheRequestIsFoundOnceInAddressOrder
                     Discovery.AttemptsOfEachCommunityGoAWaitApart Discovery.ASendThatFailsIsToldForItsNetwork
                     PROPERTIES RESOURCE_LOCK loopback-broadcast)
