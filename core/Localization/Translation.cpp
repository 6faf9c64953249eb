/*
 * Turns languages and text keys into their names and back, using two constant tables of names. An
 * enum value's number is the index of its name, so the order of a table carries meaning. Going
 * from value to name is a direct lookup, while going back is a linear search that compares exact
 * spellings and reports an unknown name as an empty optional. There is no state that changes, so
 * calls may come in any order.
 */
#include "Localization/Translation.h"

namespace cardroom {

namespace {
constexpr std::array<std::string_view, TranslationCount> KeyNames{
    "All",
    "Sdm",
    "SedmiceHelp",
    "Tbl",
    "TblHelp",
    "Mau",
    "MauHelp",
    "Cre",
    "CreHelp",
    "Settings",
    "Language",
    "Help",
    "Sound",
    "Or",
    "JoinRandomRoom",
    "CreateRoom",
    "OfflineRoom",
    "Create",
    "JoinRoom",
    "JoinPrivateRoom",
    "Join",
    "Connecting",
    "Name",
    "PlayerName",
    "RoomName",
    "Public",
    "Players",
    "Speed",
    "SpeedFast",
    "SpeedNormal",
    "CardCount",
    "ConfirmLeave",
    "AddFriend",
    "FirstTeam",
    "SecondTeam",
    "SelectGame",
    "SelectAvatar",
    "SelectCountry",
    "Price",
    "Play",
    "PlayAgain",
    "Friends",
    "Send",
    "AddBot",
    "ReplaceWithBot",
    "Invite",
    "InviteFriends",
    "InviteOthers",
    "Accept",
    "Decline",
    "Logout",
    "InvitationRequest",
    "ShowInvitations",
    "InvitationDeclined",
    "Enter",
    "Write",
    "Confirm",
    "Cancel",
    "Close",
    "Yes",
    "No",
    "SignIn",
    "Loading",
    "Signing",
    "Inviting",
    "LeaveExplanation",
    "Leave",
    "ExitExplanation",
    "Exit",
    "ErrOccured",
    "ErrEnterPlayerName",
    "ErrEnterRoomName",
    "ErrRoomNameTaken",
    "ErrRoomFull",
    "ErrRoomDoesntExist",
    "ErrIllegalMove",
    "NoPublicRooms",
    "PublicRooms",
    "CoinsAmount",
    "NotEnoughCoins",
    "SelectGift",
    "ReceivedGift",
    "Bet",
    "Block",
    "Unblock",
    "Accepted",
    "Requests",
    "Blocked",
    "More",
    "Add",
    "LoginOrRegister",
    "Login",
    "Register",
    "LostPassword",
    "ResetPassword",
    "ChangePassword",
    "ChangeEmail",
    "NoEmail",
    "TokenInEmail",
    "EmailIfPasswordLost",
    "UseSameAccount",
    "ErrUsernameRegistered",
    "ErrWrongPassword",
    "ErrUsernameNotFound",
    "ErrEmailNotAttached",
    "Username",
    "Password",
    "Email",
    "Pin",
    "EnterPin",
    "Reset",
    "Change",
    "Leaderboard",
    "Achievements",
    "Quests",
    "PastQuests",
    "CurrentQuests",
    "UpcomingQuests",
    "Claim",
    "Claimed",
    "Best",
    "Me",
    "RemiNotAMeld",
    "RemiOpeningTooLow",
    "RemiNotOpened",
    "RemiDoesNotFit",
    "RemiTakenCardUnused",
    "RemiHelp",
    "RemiChooseOneCard",
    "FilterRooms",
    "ConnectionLost",
    "ResumeFailed",
};

// Indexed by the enum's number: SerboCroatian is 2 and so finds the third name. Moving an entry
// would also break reading a language that was stored by name before.
constexpr std::array<std::string_view, 4> LanguageNames{"English", "Slovene", "SerboCroatian", "Romanian"};
}  // namespace

std::string_view LanguageName(Language language) {
    // at() checks the index, so a number cast to Language without a name here throws
    // std::out_of_range instead of reading past the table.
    return LanguageNames.at(static_cast<std::size_t>(language));
}

std::optional<Language> ParseLanguage(std::string_view name) {
    // Case counts: "Slovene" gives the language, "slovene" gives nothing.
    for (Language language : AllLanguages)
        if (LanguageName(language) == name) return language;
    return std::nullopt;
}

std::string_view TranslationName(Translation key) {
    // Throws std::out_of_range for a number beyond the table, a negative one included, since the
    // cast makes it huge.
    return KeyNames.at(static_cast<std::size_t>(key));
}

std::optional<Translation> ParseTranslation(std::string_view name) {
    // The position of the match becomes the key: "CreateRoom" is found at index 15, which is
    // Translation::CreateRoom.
    for (std::size_t i = 0; i < KeyNames.size(); ++i)
        if (KeyNames[i] == name) return static_cast<Translation>(i);
    return std::nullopt;
}

}  // namespace cardroom
