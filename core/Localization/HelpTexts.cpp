/*
 * Returns the English rules of five card games as fixed strings, one function to a game, with no
 * shared state and no required order of calls. The hand sizes, card values and scores are written
 * out as words and figures inside the text and are not read from the game code, so a rule that
 * changes in a game has to be changed here by hand. Sevens and Remi also have Slovene,
 * Serbo-Croatian and Romanian counterparts that are meant to say the same, so an edit to either of
 * those two has to be carried over to them.
 */
#include "Localization/HelpTexts.h"

namespace cardroom {

// The taking-over rule, traced for four players: the leader plays a Nine, the next player a King,
// the partner a Nine and the last player a Seven. The Seven was the last matching card, so the
// round belongs to the other team, and the leader may go on only with a Nine or a Seven. Of the
// eight Tens and Aces, five against three decides the game; only at four each does the last round
// count.
std::string HelpTexts::Sevens() {
    // The compiler joins these neighbouring literals into one string without putting anything
    // between them. The space between two words must therefore stand at the end of one piece or at
    // the start of the next, and a paragraph ends only where two line breaks are written out.
    return "Sevens is played by two teams with the 32 cards from Seven to Ace. With four players, "
           "partners sit opposite each other.\n\n"
           "Before every round each hand is filled up to four cards from the deck, starting with the "
           "player who leads the round. When the deck cannot fill every hand, its cards are shared out "
           "equally.\n\n"
           "The leader plays any card, then every other player plays one card in turn. You never have to"
           " follow rank or suit. A card of the same rank as the first card of the round, or any Seven, "
           "takes the round over: Sevens are wild. The round belongs to whoever played the last such "
           "card.\n\n"
           "When play comes back to the leader and the round belongs to his own team, the round ends. "
           "Otherwise the leader may continue with a card of the first card's rank or a Seven, and "
           "everyone plays one more card; or he gives the round up. A leader without such a card has to "
           "give it up.\n\n"
           "The player who holds the round takes all its cards for his team and leads the next round.\n\n"
           "Tens and Aces are the valuable cards. When all cards are played, the team with more than "
           "four of the eight Tens and Aces wins the game; with four each, the team that took the last "
           "round wins. Every player of the winning team gets one point.\n\n"
           "Drag a card to the table or tap it to play it. When your time runs out, the last card of "
           "your hand is played for you; as a leader who could continue, you give the round up.";
}

// The deal comes out even: 52 cards less the four on the table leave 48, which is four deals of
// six for two players and two deals for four. As an example of a capture, a Ten can take 3 and 7,
// 4 and 6, and another Ten at once, since each group adds up to 10. The card points sum to 22:
// twenty cards from Ten to Ace, one more for the Ten of Diamonds and one for the Two of Clubs.
// Tablas and the three points for more cards come on top.
std::string HelpTexts::Tablanet() {
    return "Tablanet is played with all 52 cards by two teams: one against one, or two against two with "
           "partners sitting opposite each other.\n\n"
           "At the start four cards are laid face up on the table and every player gets six cards. "
           "Whenever all hands are empty, everyone gets six more cards, until the deck is used up.\n\n"
           "On your turn you play one card. Either you lay it on the table, or you take cards with it: "
           "the table cards you take must split into groups that each add up to the value of your card. "
           "The card you played and the cards you took go to your team's pile.\n\n"
           "Cards from Two to Ten count their number, a Jack 12, a Queen 13, a King 14 and an Ace 1 or "
           "11.\n\n"
           "Taking every card from the table is a tabla and scores one point. At the end of the game the"
           " cards left on the table go to the team that took last.\n\n"
           "Every Ten, Jack, Queen, King and Ace scores one point, the Ten of Diamonds two and the Two "
           "of Clubs one. The team with more cards gets three points more. Every player gets his team's "
           "score, and the next game starts with the next player.\n\n"
           "Tap the table cards you want to take, then drag your card to the table or tap it. When your "
           "time runs out, the last card of your hand is laid on the table for you.";
}

// The penalty of a Seven chain grows by two with each Seven, so a player who cannot answer the
// third in a row draws six cards and then still has his turn. The effects of an Eight and a Nine
// do not apply to a card that empties the hand, because that card has already won the game.
std::string HelpTexts::MauMau() {
    return "Mau Mau is played with all 52 cards by two or four players, each for himself.\n\n"
           "Every player gets five cards and one card is turned face up on the table. The first player "
           "to get rid of all his cards wins the game and gets one point; he starts the next game.\n\n"
           "On your turn, play a card of the same suit or the same rank as the top card. A Jack can "
           "always be played: you choose a suit, and the next card must be of that suit or another Jack.\n\n"
           "A Seven makes the next player answer with a Seven or draw two cards for every Seven played "
           "in a row. After drawing them he goes on with his turn.\n\n"
           "An Eight makes the next player miss his turn, and a Nine reverses the direction of play. A "
           "card that empties your hand has no such effect.\n\n"
           "If you cannot or do not want to play, draw a card. After drawing you may still play a "
           "matching card, or pass. When the deck is empty, the cards under the top card become the new "
           "deck.\n\n"
           "Drag a card to the table or tap it. The action button draws a card, passes, or takes the "
           "penalty cards of a Seven chain. When your time runs out, your last playable card is played "
           "for you.";
}

// Much of the wording matches Mau Mau, but the rules part in three places: the wild card is the
// Eight instead of the Jack, drawing may be repeated until a card is played, and no card skips,
// reverses or punishes. A paragraph copied from one text to the other has to be checked against
// these differences.
std::string HelpTexts::CrazyEights() {
    return "Crazy Eights is played with all 52 cards by two or four players, each for himself.\n\n"
           "Every player gets five cards and one card is turned face up on the table. The first player "
           "to get rid of all his cards wins the game and gets one point; he starts the next game.\n\n"
           "On your turn, play a card of the same suit or the same rank as the top card. An Eight can "
           "always be played: you choose a suit, and the next card must be of that suit or another "
           "Eight.\n\n"
           "If you cannot or do not want to play, draw a card. You may draw again and again; your turn "
           "goes on until you play a card. Only when there is nothing left to draw do you pass. When the"
           " deck is empty, the cards under the top card become the new deck.\n\n"
           "Play always moves on to the next player: no card skips a player or changes the direction.\n\n"
           "Drag a card to the table or tap it, or draw with the action button. When your time runs out,"
           " your last playable card is played for you.";
}

// With two players the deal uses 11, 10 and one board card, which leaves a deck of 30; with four
// it uses 8, three times 7 and one, which leaves 22. A first lay-down of three Kings (30) and the
// run 6, 7, 8 (21) reaches exactly 51 and is enough. An Ace before the Two makes the run Ace, Two,
// Three worth 6, while Queen, King, Ace is worth 31. An Ace left in the hand costs 11, or 22 if
// its holder laid nothing down.
std::string HelpTexts::Remi() {
    return "Remi is played with all 52 cards by two players, or by four in two teams with partners sitting "
           "opposite each other.\n\n"
           "Two players get ten cards each, four players seven. The player who begins gets one card more, "
           "one card is laid face up on the board and the rest is the deck. The player who begins does not "
           "take: he only discards.\n\n"
           "On your turn you take one card: the top of the deck or the top of the board. Then you may lay "
           "melds down and lay cards off onto any meld on the table, and you end your turn by discarding "
           "one card face up onto the board. When the deck runs out, the board's cards but its top one "
           "become the deck.\n\n"
           "A meld is a set, three or four cards of one rank in different suits, or a run, three or more "
           "consecutive cards of one suit. In a run the Ace stands either before the Two or after the "
           "King, never both.\n\n"
           "Cards count their number, picture cards 10, and the Ace 11, or 1 when it stands before the Two. "
           "Your first lay-down must be worth at least 51 points together; only after it may you lay cards "
           "off onto the melds on the table.\n\n"
           "A card you take from the board must go into a meld, laid down or laid off, in the same turn. "
           "While it is in your hand it is the only card you may discard: discarding it puts it back on the "
           "board.\n\n"
           "Whoever gets rid of every card, by melding all of them or by discarding the last one, goes out "
           "and ends the game. Every other player loses the points of the cards left in his hand, the Ace "
           "counting 11, twice as many if he laid nothing down this game. With four players a team loses "
           "what both partners lose. The player who went out begins the next game.\n\n"
           "When the deck is empty and every player in a row has put the board's card back, nothing can be "
           "taken any more: the game ends without a winner and every player loses the points of his "
           "hand.\n\n"
           "Tap cards to choose them and press Lay down to lay them down as a meld; before your first "
           "lay-down the melds you choose wait aside, with their sum shown, until they are worth 51 "
           "points. Drag a card onto a meld to lay it off. Drag a card onto the board, or choose it and "
           "press "
           "Discard, to discard it. When your time runs out, the card you just took is discarded for you, "
           "or else the last card of your hand.";
}

}  // namespace cardroom
