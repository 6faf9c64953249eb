#pragma once

namespace cardroom::test {

// Every allocation through operator new in this test binary so far.
long Allocations();

}  // namespace cardroom::test
