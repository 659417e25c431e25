#pragma once
// Readies a tag of ID3v2.4 frames to be rendered as ID3v2.3 by TagLib, so that the 2.3 tag keeps
// every text it can hold. TagLib's 2.3 writer drops the frames 2.3 lacks (TDRL, TDTG, TMOO,
// TPRO, TSST), cuts TDRC into TYER, TDAT and TIME and TDOR into TORY (a year, a day, an hour
// and minute, taking the text's first characters whatever they are), turns TIPL and TMCL into
// IPLS and TCON into "(17)" references, and keeps several values of a frame apart, where 2.3
// readers show the first alone.
//
// Threads: reentrant.

#include <taglib/id3v2tag.h>

// The frames 2.3 lacks become TXXX frames named by their field ("MOOD"). A date that the 2.3
// frames cannot hold whole (TDRC other than 2009, 2009-05-01 or 2009-05-01T10:11; TDOR other
// than a year) is kept whole in a TXXX frame (DATE, ORIGINALDATE), and its frame keeps the
// part it holds (2009-05-01T10:11:12 keeps 2009-05-01T10:11, 2009-05 keeps 2009) or goes when
// there is none ("May 2009"). The values of a text frame (TXXX too) are joined by "/" into
// one, as common taggers join them for 2.3.
void AdaptFramesToId3v23(TagLib::ID3v2::Tag& tag);
