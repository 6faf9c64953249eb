/*
 * Defines the interface languages and the keys of the translated texts, with functions that
 * convert both to and from names. The numbers serve as indexes into the name tables, while the
 * names are what preferences and labels hold, so a change to either side affects the other.
 * Converting to a name expects a value of the enum; converting from a name accepts any text and
 * answers with an optional, which the caller has to check before use.
 */
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace cardroom {

// The interface languages; stored in the preferences by name.
enum class Language : int { English = 0, Slovene = 1, SerboCroatian = 2, Romanian = 3 };

// C++ cannot iterate an enum, so ParseLanguage walks this list. A language left out here would
// still have a name but could not be found by it.
inline constexpr std::array<Language, 4> AllLanguages{Language::English, Language::Slovene,
                                                      Language::SerboCroatian, Language::Romanian};

// "English", "Slovene", "SerboCroatian", "Romanian".
std::string_view LanguageName(Language language);
// The language of that exact name, if any.
std::optional<Language> ParseLanguage(std::string_view name);

// Every key of a text the user reads, numbered from 0 in this order.
enum class Translation : int {
    // TranslationName casts this number to an index and ParseTranslation casts a found index back,
    // so a key's number and the position of its name have to agree. A key added in the middle
    // shifts the number of each one after it.
    All = 0,
    Sdm = 1,
    SedmiceHelp = 2,
    Tbl = 3,
    TblHelp = 4,
    Mau = 5,
    MauHelp = 6,
    Cre = 7,
    CreHelp = 8,
    Settings = 9,
    // The enum is scoped, so this key does not clash with the type Language.
    Language = 10,
    Help = 11,
    Sound = 12,
    Or = 13,
    JoinRandomRoom = 14,
    CreateRoom = 15,
    OfflineRoom = 16,
    Create = 17,
    JoinRoom = 18,
    JoinPrivateRoom = 19,
    Join = 20,
    Connecting = 21,
    Name = 22,
    PlayerName = 23,
    RoomName = 24,
    Public = 25,
    Players = 26,
    Speed = 27,
    SpeedFast = 28,
    SpeedNormal = 29,
    CardCount = 30,
    ConfirmLeave = 31,
    AddFriend = 32,
    FirstTeam = 33,
    SecondTeam = 34,
    SelectGame = 35,
    SelectAvatar = 36,
    SelectCountry = 37,
    Price = 38,
    Play = 39,
    PlayAgain = 40,
    Friends = 41,
    Send = 42,
    AddBot = 43,
    ReplaceWithBot = 44,
    Invite = 45,
    InviteFriends = 46,
    InviteOthers = 47,
    Accept = 48,
    Decline = 49,
    Logout = 50,
    InvitationRequest = 51,
    ShowInvitations = 52,
    InvitationDeclined = 53,
    Enter = 54,
    Write = 55,
    Confirm = 56,
    Cancel = 57,
    Close = 58,
    Yes = 59,
    No = 60,
    SignIn = 61,
    Loading = 62,
    Signing = 63,
    Inviting = 64,
    LeaveExplanation = 65,
    Leave = 66,
    ExitExplanation = 67,
    Exit = 68,
    // Spelled the same way in the name table; a lookup by another spelling finds nothing.
    ErrOccured = 69,
    ErrEnterPlayerName = 70,
    ErrEnterRoomName = 71,
    ErrRoomNameTaken = 72,
    ErrRoomFull = 73,
    ErrRoomDoesntExist = 74,
    ErrIllegalMove = 75,
    NoPublicRooms = 76,
    PublicRooms = 77,
    CoinsAmount = 78,
    NotEnoughCoins = 79,
    SelectGift = 80,
    ReceivedGift = 81,
    Bet = 82,
    Block = 83,
    Unblock = 84,
    Accepted = 85,
    Requests = 86,
    Blocked = 87,
    More = 88,
    Add = 89,
    LoginOrRegister = 90,
    Login = 91,
    Register = 92,
    LostPassword = 93,
    ResetPassword = 94,
    ChangePassword = 95,
    ChangeEmail = 96,
    NoEmail = 97,
    TokenInEmail = 98,
    EmailIfPasswordLost = 99,
    UseSameAccount = 100,
    ErrUsernameRegistered = 101,
    ErrWrongPassword = 102,
    ErrUsernameNotFound = 103,
    ErrEmailNotAttached = 104,
    Username = 105,
    Password = 106,
    Email = 107,
    Pin = 108,
    EnterPin = 109,
    Reset = 110,
    Change = 111,
    Leaderboard = 112,
    Achievements = 113,
    Quests = 114,
    PastQuests = 115,
    CurrentQuests = 116,
    UpcomingQuests = 117,
    Claim = 118,
    Claimed = 119,
    Best = 120,
    Me = 121,
};

inline constexpr std::size_t TranslationCount = 122;

// The key's own name ("CreateRoom"): labels name their key this way.
std::string_view TranslationName(Translation key);
// The key of that exact name, if any.
std::optional<Translation> ParseTranslation(std::string_view name);

}  // namespace cardroom
