/*
 * Pins down how a byte stream reads, writes, seeks and grows, one small buffer at a time. Most
 * checks look at the value and then at the cursor, since each read or write starts where the last
 * one ended. Streams made with viewOf share their source's bytes until they write, and several
 * tests make sure that no change shows through to another reader. Expected values are written out
 * as bytes, so both byte orders can be followed by hand.
 */
#include "engine/data/data_stream.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/data/io_errors.h"

namespace veldrun {
namespace {

// Takes a string_view, so a plain literal ends at its first zero byte. Callers with zero bytes
// inside pass a std::string with an explicit length.
DataStream streamOf(std::string_view bytes) {
  return DataStream(std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

TEST(DataStream, SeekClampsToTheWindow) {
  struct Case {
    double target;
    size_t expected;
  };
  DataStream stream(10);
  // Targets outside the window go to the nearer end, 3.7 is cut down to 3, and both NaN and
  // infinity go to 0 rather than to the end. The case 10 comes last and leaves the cursor at the
  // end for the check after the loop.
  for (Case c : {Case{-5, 0}, {20, 10}, {NAN, 0}, {INFINITY, 0}, {3.7, 3}, {10, 10}}) {
    stream.seek(c.target);
    EXPECT_EQ(stream.position(), c.expected) << c.target;
  }
  EXPECT_TRUE(stream.isEof());
}

TEST(DataStream, ReadsValuesInEitherByteOrder) {
  DataStream stream = streamOf(std::string("\x01\x02\x03\x04\xFF\xFE\x00\x00\x80\x3F", 10));
  EXPECT_EQ(stream.readUint16(), 0x0201);
  EXPECT_EQ(stream.readUint16(Endianness::Big), 0x0304);
  // FF FE read low byte first is 0xFEFF, which is 65279 - 65536 = -257 as a signed value. The next
  // four bytes form 0x3F800000, the float 1.0.
  EXPECT_EQ(stream.readInt16(), -257);
  EXPECT_EQ(stream.readFloat32(), 1.0f);
  EXPECT_TRUE(stream.isEof());
  stream.seek(0);
  // Changes the order for all reads that name none, until littleEndian sets it back.
  stream.bigEndian();
  EXPECT_EQ(stream.readUint32(), 0x01020304u);
  EXPECT_EQ(stream.littleEndian().readUint8(), 0xFF);
}

TEST(DataStream, ReadingPastTheEndFailsAndLeavesTheCursor) {
  DataStream stream = streamOf("abc");
  stream.readUint16();
  // One byte is left and two are needed. The failed read must not use up that byte.
  EXPECT_THROW(stream.readUint16(), StreamReadError);
  EXPECT_EQ(stream.position(), 2u);
  EXPECT_THROW(stream.readUint8Array(2), StreamReadError);
  EXPECT_THROW(stream.readUint32Array(SIZE_MAX / 2), StreamReadError);  // never allocates
}

TEST(DataStream, ArrayReadsWithoutCountTakeWholeRemainingElements) {
  DataStream stream(9);
  stream.seek(2);
  // Seven bytes hold three whole elements of two bytes. The cursor moves by 6 and leaves the odd
  // byte unread.
  EXPECT_EQ(stream.readUint16Array().size(), 3u);  // 7 bytes left
  EXPECT_EQ(stream.position(), 8u);
}

TEST(DataStream, ArraysConvertFromForeignByteOrder) {
  DataStream stream = streamOf(std::string("\x00\x01\x00\x02", 4));
  EXPECT_EQ(stream.readUint16Array(2, Endianness::Big), (std::vector<uint16_t>{1, 2}));
  stream.seek(0);
  EXPECT_EQ(stream.readUint16Array(2), (std::vector<uint16_t>{0x100, 0x200}));
}

TEST(DataStream, MappingAForeignOrderLeavesTheSharedBytesAlone) {
  DataStream archive = streamOf(std::string("\x00\x01\x00\x02", 4));
  // Shares the bytes of the archive, so swapping them in place for the big-endian map would change
  // what the archive reads.
  DataStream member = DataStream::viewOf(archive, 0, 4);
  TypedView<uint16_t> swapped = member.mapUint16Array(2, Endianness::Big);
  EXPECT_EQ(swapped[0], 1);
  EXPECT_EQ(swapped[1], 2);
  // Another reader of the same bytes still sees them as they are, and mapping twice is harmless.
  EXPECT_EQ(archive.readUint16(), 0x100);
  member.seek(0);
  EXPECT_EQ(member.mapUint16Array(2, Endianness::Big)[1], 2);
}

TEST(DataStream, NativeMapsViewInPlaceAtAnyAlignment) {
  DataStream stream = streamOf(std::string("\xAA\x01\x00\x02\x00", 5));
  // An odd offset, where the elements are not aligned for uint16_t. The pointer check at the end
  // shows that the view still refers to the stream's own bytes and not to a copy.
  stream.seek(1);
  TypedView<uint16_t> view = stream.mapUint16Array();
  ASSERT_EQ(view.size(), 2u);
  EXPECT_EQ(view[0], 1);
  EXPECT_EQ(view[1], 2);
  EXPECT_EQ(view.rawBytes().data(), stream.bytes().data() + 1);
}

TEST(DataStream, WritesIntoAWindowNeverReachOtherReaders) {
  DataStream archive = streamOf("AAAABBBB");
  DataStream first = DataStream::viewOf(archive, 0, 4);
  DataStream second = DataStream::viewOf(archive, 4, 4);
  first.seek(4);
  // The first write has to give this stream bytes of its own, since the four bytes after its
  // window belong to the second member. The window then grows from 4 to 6 bytes.
  first.writeBytes("XX");  // past its window: must not spill into the second member
  first.seek(0);
  first.writeUint8('Z');
  EXPECT_EQ(first.toBinaryString(), "ZAAAXX");
  EXPECT_EQ(second.toBinaryString(), "BBBB");
  EXPECT_EQ(archive.toBinaryString(), "AAAABBBB");
}

TEST(DataStream, ReadCStringFixedWidthAndUnterminated) {
  // A field of 16 bytes: nine of text, the zero and six left over. Reading by width skips the
  // leftover too, so the cursor ends at 16 and not at 10.
  DataStream field = streamOf(std::string("RULES.INI\0garbag", 16));
  EXPECT_EQ(field.readCString(16), "RULES.INI");
  EXPECT_EQ(field.position(), 16u);

  DataStream tail = streamOf("xyAB");
  tail.seek(2);
  EXPECT_EQ(tail.readCString(), "AB");
  EXPECT_TRUE(tail.isEof());

  DataStream terminated = streamOf(std::string("AB\0CD", 5));
  EXPECT_EQ(terminated.readCString(), "AB");
  // Without a width the cursor stops just behind the zero.
  EXPECT_EQ(terminated.position(), 3u);

  DataStream shortField = streamOf("ABC");
  // A width beyond the end takes what is there instead of throwing, unlike the number reads.
  EXPECT_EQ(shortField.readCString(8), "ABC");
  EXPECT_EQ(shortField.position(), 3u);
}

TEST(DataStream, StringEncodings) {
  DataStream bytes = streamOf("\xE9\x80");
  EXPECT_EQ(bytes.readString(), "\xE9\x80");  // every byte survives
  bytes.seek(0);
  // Each latin1 byte is one character and comes back as UTF-8: E9 becomes C3 A9 and 80 becomes C2
  // 80.
  EXPECT_EQ(bytes.readString(std::nullopt, "latin1"), "\xC3\xA9\xC2\x80");
  DataStream utf16 = streamOf(std::string("A\0\x2D\x4E", 4));
  // The length here counts bytes, while readUCS2String below counts units of two bytes. The pair
  // 2D 4E is the character 0x4E2D, three bytes in UTF-8.
  EXPECT_EQ(utf16.readString(4, "UTF-16LE"), "A\xE4\xB8\xAD");
  utf16.seek(0);
  EXPECT_EQ(utf16.readUCS2String(2), (std::u16string{u'A', 0x4E2D}));
  EXPECT_THROW(utf16.readString(1, "EBCDIC"), Error);
}

TEST(DataStream, WriteStringTruncatesAndPads) {
  struct Case {
    std::string_view text;
    std::string expected;
  };
  for (const Case& c : {Case{"ABCDEFGH", "ABCD"}, Case{"AB", std::string("AB\0\0", 4)}}) {
    DataStream out;
    out.writeString(c.text, "ASCII", 4);
    EXPECT_EQ(out.toBinaryString(), c.expected);
  }
  DataStream utf8;
  // The limit counts characters, not bytes: two characters take three bytes here, and no character
  // is cut in half.
  utf8.writeString("\xC3\xA9t\xC3\xA9", "UTF-8", 2);
  EXPECT_EQ(utf8.toBinaryString(), "\xC3\xA9t");
}

TEST(DataStream, LengthPrefixedUtf8RoundTrip) {
  DataStream out;
  out.writeUtf8WithLen("h\xC3\xA9").writeCString("z").writeUCS2String(u"ab", Endianness::Big, 3);
  // Two bytes of length and three of text, then "z" with its zero, then three units of two bytes,
  // the last one padding.
  EXPECT_EQ(out.byteLength(), 2u + 3 + 2 + 6);
  DataStream in(out.toBytes());
  EXPECT_EQ(in.readUtf8WithLen(), "h\xC3\xA9");
  EXPECT_EQ(in.readCString(), "z");
  EXPECT_EQ(in.readUCS2String(3, Endianness::Big), (std::u16string{u'a', u'b', 0}));
  // The length prefix has two bytes and can't hold more than 65535.
  EXPECT_THROW(DataStream().writeUtf8WithLen(std::string(70000, 'a')), Error);
}

TEST(DataStream, GrowthDoublesTheStore) {
  DataStream stream;
  stream.writeUint8(1);
  EXPECT_EQ(stream.capacity(), 1u);
  stream.writeUint8Array(std::vector<uint8_t>(5, 2));
  // Six bytes are needed, and doubling from 1 goes over 2 and 4 to 8. The length still counts just
  // the bytes written.
  EXPECT_EQ(stream.capacity(), 8u);
  EXPECT_EQ(stream.byteLength(), 6u);
}

TEST(DataStream, FixedSizeRejectsOverflowAndWritesNothing) {
  DataStream stream(4);
  stream.setDynamicSize(false);
  stream.writeUint32(0xAABBCCDD);
  try {
    // The store is full after the first value. The overflow has to be noticed before anything is
    // written, as the checks below show.
    stream.writeUint32(1);
    FAIL() << "expected an overflow";
  } catch (const StreamOverflowError& e) {
    EXPECT_STREQ(e.what(),
                 "DataStream buffer overflow: dynamicSize is false and operation exceeds buffer limit.");
  }
  EXPECT_EQ(stream.byteLength(), 4u);
  stream.seek(0);
  EXPECT_EQ(stream.readUint32(), 0xAABBCCDDu);
}

TEST(DataStream, FixingTheSizeTrimsTheStoreToTheWindow) {
  DataStream stream;
  stream.writeBytes("abcde");
  EXPECT_EQ(stream.capacity(), 8u);
  stream.setDynamicSize(false);
  // Doubling had left 8 bytes for 5 of content. A fixed size drops the spare room, so no later
  // write can use it.
  EXPECT_EQ(stream.capacity(), 5u);
  EXPECT_EQ(stream.toBinaryString(), "abcde");
}

TEST(DataStream, ViewsAreClampedToTheirSource) {
  DataStream source = streamOf("0123456789");
  DataStream view = DataStream::viewOf(source, 8, 100);
  // Only two bytes follow offset 8, whatever length was asked for. A view that starts beyond the
  // end is empty and does not throw.
  EXPECT_EQ(view.toBinaryString(), "89");
  EXPECT_EQ(DataStream::viewOf(source, 50).byteLength(), 0u);
}

}  // namespace
}  // namespace veldrun
