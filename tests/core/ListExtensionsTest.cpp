/*
 * Checks the list, collection and property table helpers on small inputs and at their limits. The
 * removing functions work under a lock found by the list's address, so their tests also look at
 * whether it is free again after a return or a throw. Tests with random draws compare against a
 * second generator of the same seed.
 */
#include "Extensions/ListExtensions.h"

#include <gtest/gtest.h>

#include <future>
#include <string>
#include <utility>
#include <vector>

#include "Extensions/EnumerableExtensions.h"
#include "Extensions/HashtableExtensions.h"
#include "TestDevice.h"

namespace cardroom {
namespace {

// True when another thread can take the list's lock now, i.e. nobody holds it.
bool LockIsFree(const void* list) {
    // The attempt has to come from another thread, since try_lock by a thread that already holds
    // the lock would not give a reliable answer. The get() waits for the result, so the lock is
    // released again before this returns.
    return std::async(std::launch::async,
                      [list] {
                          auto& lock = ListExtensions::SyncRoot(list);
                          if (!lock.try_lock()) return false;
                          lock.unlock();
                          return true;
                      })
        .get();
}

TEST(Shuffle, LeavesShortListsAloneAndDrawsNothing) {
    SubtractiveRandom rng(5), reference(5);
    std::vector<int> empty, one{7};
    ListExtensions::Shuffle(empty, rng);
    ListExtensions::Shuffle(one, rng);
    EXPECT_TRUE(empty.empty());
    EXPECT_EQ(one, std::vector<int>{7});
    // Both generators start from seed 5, so their next values agree only if the two shuffles drew
    // nothing.
    EXPECT_EQ(rng.Next(), reference.Next());
}

TEST(RemoveAtAndReturn, RemovesAndReturnsTheElement) {
    std::vector<std::string> list{"a", "b", "c"};
    EXPECT_EQ(ListExtensions::RemoveAtAndReturn(list, 1), "b");
    EXPECT_EQ(list, (std::vector<std::string>{"a", "c"}));
    EXPECT_TRUE(LockIsFree(&list));
}

TEST(RemoveAtAndReturn, RefusesAnIndexOutsideTheListAndReleasesTheLock) {
    // The index is signed, so -1 arrives as -1. 3 is the size of the list, the first index past
    // its end.
    for (std::ptrdiff_t index : {-1, 3, 100}) {
        std::vector<std::string> list{"a", "b", "c"};
        EXPECT_THROW(ListExtensions::RemoveAtAndReturn(list, index), std::out_of_range) << index;
        EXPECT_EQ(list.size(), 3u);
        EXPECT_TRUE(LockIsFree(&list));
    }
}

TEST(RemoveRangeAndReturn, ReturnsTheRangeInItsFormerOrder) {
    std::vector<int> list{0, 1, 2, 3, 4, 5};
    EXPECT_EQ(ListExtensions::RemoveRangeAndReturn(list, 1, 3), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(list, (std::vector<int>{0, 4, 5}));
    // Three elements are left, so index 3 is the end of the list; an empty range may start there.
    EXPECT_EQ(ListExtensions::RemoveRangeAndReturn(list, 3, 0), std::vector<int>{});
    EXPECT_TRUE(LockIsFree(&list));
}

TEST(RemoveRangeAndReturn, RefusesARangeOutsideTheListAndReleasesTheLock) {
    // With six elements, {0, 7} is one too long and {5, 2} would end at 7. {7, 0} is refused
    // although it is empty, because it starts beyond the end.
    const std::pair<std::ptrdiff_t, std::ptrdiff_t> ranges[] = {{-1, 1}, {0, 7}, {5, 2}, {2, -1}, {7, 0}};
    for (auto [index, count] : ranges) {
        std::vector<int> list{0, 1, 2, 3, 4, 5};
        EXPECT_THROW(ListExtensions::RemoveRangeAndReturn(list, index, count), std::out_of_range);
        EXPECT_EQ(list.size(), 6u);
        EXPECT_TRUE(LockIsFree(&list));
    }
}

TEST(RemoveAtAndReturn, WaitsForAnotherHolderOfTheListsLock) {
    std::vector<int> list{1, 2, 3};
    std::unique_lock held(ListExtensions::SyncRoot(&list));
    auto removal =
        std::async(std::launch::async, [&list] { return ListExtensions::RemoveAtAndReturn(list, 0); });
    // The zero wait only asks for the state. The removal was started with launch::async, so the
    // answer is timeout while it is blocked and not deferred.
    EXPECT_EQ(removal.wait_for(std::chrono::milliseconds(0)), std::future_status::timeout);
    EXPECT_EQ(list.size(), 3u);
    // Must come before get(), which would otherwise wait forever for a thread that waits for this
    // lock.
    held.unlock();
    EXPECT_EQ(removal.get(), 1);
}

TEST(RandomOne, PicksWithTheDevicesGenerator) {
    test::TestDevice device("d", 99);
    const std::vector<std::string> list{"a", "b", "c", "d"};
    SubtractiveRandom same(99);
    // The device's generator is seeded with 99 as well, so Next(4) gives the same index from 0 to
    // 3 in both.
    EXPECT_EQ(ListExtensions::RandomOne(list), list[static_cast<std::size_t>(same.Next(4))]);
    EXPECT_THROW(ListExtensions::RandomOne(std::vector<int>{}), std::out_of_range);
}

TEST(ArgMaxArgMin, TiesGoToTheFirstBestAndEmptyGivesTheEmptyValue) {
    // The keys are 3, 7 and 7, so the maximum is met first at element 1.
    const std::vector<std::pair<int, int>> keyed{{0, 3}, {1, 7}, {2, 7}};
    auto second = [](const std::pair<int, int>& p) { return p.second; };
    EXPECT_EQ(EnumerableExtensions::ArgMax(keyed, second).first, 1);
    const std::vector<std::pair<int, int>> twos{{0, 2}, {1, 2}};
    EXPECT_EQ(EnumerableExtensions::ArgMin(twos, second).first, 0);
    const std::vector<std::pair<int, int>> none;
    // The empty value looks just like a real element {0, 0}, so a caller has to tell an empty
    // collection apart beforehand.
    EXPECT_EQ(EnumerableExtensions::ArgMax(none, second), (std::pair<int, int>{0, 0}));
}

TEST(ArgMaxArgMin, ComputesEachKeyOnce) {
    int calls = 0;
    const std::vector<int> items{4, 1, 9, 2};
    // The keys are -4, -1, -9 and -2, so item 1 wins with -1. Four calls for four items mean that
    // a key is kept and not worked out again for each comparison.
    auto key = [&calls](int v) {
        ++calls;
        return -v;
    };
    EXPECT_EQ(EnumerableExtensions::ArgMax(items, key), 1);
    EXPECT_EQ(calls, 4);
}

TEST(Split, KeepsCollectionOrderAndRefillsBothLists) {
    // The 99 and 98 must be gone afterwards: the lists are emptied and not added to.
    std::vector<int> even{99}, odd{98};
    EnumerableExtensions::Split(
        std::vector<int>{1, 2, 3, 4, 5}, [](int v) { return v % 2 == 0; }, even, odd);
    EXPECT_EQ(even, (std::vector<int>{2, 4}));
    EXPECT_EQ(odd, (std::vector<int>{1, 3, 5}));
}

struct Named {
    std::string name;
    const std::string& Name() const { return name; }
};

// Add accepts a type that has Name() and a list of pointers in Cards whose targets have Name()
// too; no common base class is needed.
struct FakeStack {
    std::string name;
    std::vector<const Named*> Cards;
    const std::string& Name() const { return name; }
};

TEST(HashtableExtensions, StoresAStackUnderItsNameInStackOrder) {
    Named a{"1-8"}, b{"0-12"};
    PropertyTable props;
    HashtableExtensions::Add(props, FakeStack{"Board", {&a, &b}});
    EXPECT_EQ(props.GetStringArray("Board"), (StringArray{"1-8", "0-12"}));
    // An empty stack overwrites the earlier entry with an empty array, so the old cards do not
    // stay behind.
    HashtableExtensions::Add(props, FakeStack{"Board", {}});
    EXPECT_EQ(props.GetStringArray("Board"), StringArray{});
}

}  // namespace
}  // namespace cardroom
