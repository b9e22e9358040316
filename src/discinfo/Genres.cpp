/*
 * Supplies the genre names that CDiscInfoDlg adds to its combo box and searches for the disc's
 * stored genre. The catalogue stores the chosen name and not its index, so names can be added or
 * moved without changing what stored entries mean.
 */
#include "discinfo/Genres.h"

// A respelled name is no longer found for discs stored under the old spelling. "Rock" has to stay,
// since LoadDiscInfo uses it for discs without a genre, and a name may have at most 40 characters,
// the limit the dialog checks.
const char* const g_aszGenres[] = {
    "A Cepella", "Acid", "Acid Jazz", "Acid Punk", "Acoustic", "Alt. Rock", "Alternative", "Ambient", "Anime",
    "Avantgarde", "Ballad", "Bass", "Beat", "Bebob", "Big-band", "Black Metal", "Blue Grass", "Blues",
    "Booty Bass", "Brit Pop", "Cabaret", "Celtic", "Chamber music", "Chanson", "Chorus", "Christian Gangsters",
    "Christian Rap", "Christian Rock", "Classic Rock", "Classical", "Club", "Club-house", "Contemporary",
    "Country", "Crossover", "Cult", "Dance", "Dance hall", "Darkwave", "Death Metal", "Disco", "Dream",
    "Drum & Bass", "Duet", "Easy listening", "Electronic", "Ethnic", "Euro-dance", "Euro-house", "Euro-techno",
    "Fast Fusion", "Folk", "Folk/Rock", "Folklore", "Freestyle", "Funk", "Fusion", "Game", "Gangstarap", "Goa",
    "Gospel", "Gothic", "Gothic Rock", "Grunge", "Hard Rock", "Hardcore", "Heavy Metal", "Hip-Hop", "House",
    "Humour", "Indie", "Industrial", "Instrumental", "Instrumental Rock", "Instrumental Pop", "Jazz",
    "Jazz + Funk", "JPop", "Jungle", "Latin", "Lo-fi", "Meditation", "Merengue", "Metal", "Musical",
    "National Folk", "Native American", "Negerpunk", "New Age", "New Wave", "Noise", "Oldies", "Opera", "Polka",
    "Pop", "Pop / Funk", "Pop / Folk", "Porn groove", "Power Ballad", "Pranks", "Primus", "Progressive Rock",
    "Psychedelic", "Psychedelic Rock", "Punk", "Punk Rock", "R&B", "Rap", "Rave", "Reggae", "Retro", "Revival",
    "Rhythemic soul", "Rock", "Rock & Roll", "Salsa", "Samba", "Satire", "Showtunes", "Ska", "Slow Jam",
    "Slow Rock", "Sonata", "Soul", "Sound clip", "Sound Track", "Southern Rock", "Space", "Speech", "Swing",
    "Symphony", "Symphonic Rock", "Synthpop", "Tango", "Techno", "Techno Industrial", "Terror", "Thrash Metal",
    "Top 20", "Top 40", "Trailer", "Trance", "Tribal", "Trip-hop", "Vocal",
};

// Taken from the array itself, so a new name needs no other change. It is computed here because
// the header declares the array without a size.
const int g_nGenres = static_cast<int>(sizeof(g_aszGenres) / sizeof(g_aszGenres[0]));
