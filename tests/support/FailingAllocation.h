#pragma once

// Memory that runs out at a chosen moment: a program linked with voltrix_failing_allocation
// has its own operator new, which throws std::bad_alloc on the chosen allocation.

// Fails the allocation `failing` counted from 1 after this call, and only that one; 0 fails
// none. Restarts the count either way.
void FailAllocation(long failing);

// The allocations since the last FailAllocation, the failed one included.
long AllocationsSinceArmed();
