/*
 * Recovers the Blowfish key from an archive's key source, and builds such sources for writing. Key
 * text is decoded to a modulus once, at construction, which also fixes the block size;
 * deriveBlowfishKey then raises each block to the public exponent and joins the results.
 * generateMixKeyPair and makeMixKeySource are the opposite side, applying the private exponent to
 * blocks cut the same way. Moduli and exponents are big-endian bytes, but key-source blocks are
 * little-endian numbers, and both directions must agree on that.
 */
#include "engine/data/mix/mix_key.h"

#include <gmp.h>

#include <algorithm>

#include "engine/data/base64.h"

namespace veldrun {

namespace {

constexpr unsigned long kPublicExponent = 65537;
// The outside format's public key; settings may replace it.
constexpr const char* kStandardKeyText = "AihRvNoIbTn85FZRYNZRcT+i6KpU+maCsEqr3Q5q+LDB5tH7Tz2qQ38V";

// Owns one GMP integer. Copying is disabled because two objects sharing the same limbs would both
// clear them.
class BigNumber {
 public:
  BigNumber() { mpz_init(value_); }
  ~BigNumber() { mpz_clear(value_); }
  BigNumber(const BigNumber&) = delete;
  BigNumber& operator=(const BigNumber&) = delete;
  mpz_ptr get() { return value_; }
  mpz_srcptr get() const { return value_; }

  static void fromBytes(BigNumber& out, std::span<const uint8_t> bytes, bool littleEndian) {
    // With one-byte words, only the word order (-1 for least significant first) decides how the
    // bytes are read.
    mpz_import(out.get(), bytes.size(), littleEndian ? -1 : 1, 1, 0, 0, bytes.data());
  }
  // Writes the lowest `size` bytes (zero-padded).
  void toBytes(std::span<uint8_t> out, bool littleEndian) const {
    std::fill(out.begin(), out.end(), 0);
    // GMP reports one digit for zero yet exports no bytes for it, so written stays 0 and the
    // output keeps its zero fill.
    size_t needed = (mpz_sizeinbase(value_, 2) + 7) / 8;
    std::vector<uint8_t> little(std::max<size_t>(needed, 1));
    size_t written = 0;
    mpz_export(little.data(), &written, -1, 1, 0, 0, value_);
    size_t count = std::min(written, out.size());
    // The value 0x0102 exports as 02 01; in four bytes that becomes 02 01 00 00 little-endian or
    // 00 00 01 02 big-endian.
    for (size_t i = 0; i < count; ++i) out[littleEndian ? i : out.size() - 1 - i] = little[i];
  }
  std::vector<uint8_t> bigEndianBytes() const {
    std::vector<uint8_t> out((mpz_sizeinbase(value_, 2) + 7) / 8);
    toBytes(out, false);
    return out;
  }

 private:
  mpz_t value_;
};

// The modulus bytes inside a DER INTEGER (short or long length form).
std::vector<uint8_t> parseDerInteger(const std::string& der) {
  if (der.size() < 2 || static_cast<uint8_t>(der[0]) != 0x02)
    throw MixKeyError("MIX public key is not a DER INTEGER");
  size_t pos = 1;
  size_t length = static_cast<uint8_t>(der[pos++]);
  // A length byte below 0x80 is the length itself; otherwise its low seven bits count the length
  // bytes that follow, so 81 A0 means 160.
  if (length & 0x80) {
    size_t lengthBytes = length & 0x7F;
    if (lengthBytes == 0 || lengthBytes > 4 || pos + lengthBytes > der.size()) {
      throw MixKeyError("MIX public key has a bad DER length");
    }
    length = 0;
    for (size_t i = 0; i < lengthBytes; ++i) length = (length << 8) | static_cast<uint8_t>(der[pos++]);
  }
  // pos is at most der.size() here, so the subtraction cannot wrap.
  if (length == 0 || length > der.size() - pos)
    throw MixKeyError("MIX public key is shorter than its DER length");
  std::vector<uint8_t> modulus(der.begin() + static_cast<std::ptrdiff_t>(pos),
                               der.begin() + static_cast<std::ptrdiff_t>(pos + length));
  // DER puts a zero byte before a number whose top bit is set. An all-zero number becomes empty,
  // which gives a block size of 0 and is rejected by the constructor.
  auto firstNonZero = std::find_if(modulus.begin(), modulus.end(), [](uint8_t b) { return b != 0; });
  modulus.erase(modulus.begin(), firstNonZero);
  return modulus;
}

// Needs a nonzero first byte to be exact: 40 bytes starting with 0x7F give 312 + 7 = 319.
size_t bitLength(std::span<const uint8_t> bigEndian) {
  if (bigEndian.empty()) return 0;
  size_t bits = (bigEndian.size() - 1) * 8;
  for (uint8_t top = bigEndian[0]; top; top >>= 1) ++bits;
  return bits;
}

// Input block bytes for a modulus of `bits` bits: floor((bits - 2) / 8) + 1.
size_t inputBlockFor(size_t bits) {
  // For 319 bits, 317 / 8 + 1 = 40. Fewer than 3 bits are answered first, so bits - 2 cannot wrap.
  return bits < 3 ? 0 : (bits - 2) / 8 + 1;
}

// Two blocks must carry the 56-byte key inside the 80-byte source.
bool blocksFitTheFormat(size_t inputBlock) {
  // The bracket is 56 divided by the payload per block, rounded up. Blocks of 40 need 1 + 55 / 39
  // = 2, or 80 bytes; blocks of 39 also need 2 but fill only 78. The lower bound of 2 avoids
  // dividing by zero.
  return inputBlock >= 2 && (1 + 55 / (inputBlock - 1)) * inputBlock == kMixKeySourceSize;
}

}  // namespace

MixPublicKey::MixPublicKey(std::string_view keyText) {
  std::optional<std::string> der = base64::decode(keyText);
  if (!der) throw MixKeyError("MIX public key is not Base64");
  modulus_ = parseDerInteger(*der);
  inputBlock_ = inputBlockFor(bitLength(modulus_));
  if (!blocksFitTheFormat(inputBlock_)) {
    throw MixKeyError("MIX public key modulus has " + std::to_string(bitLength(modulus_)) +
                      " bits; the key source needs two 40-byte blocks");
  }
}

MixPublicKey::~MixPublicKey() = default;

const char* MixPublicKey::standardKeyText() {
  return kStandardKeyText;
}

std::shared_ptr<const MixPublicKey> MixPublicKey::standard() {
  // Built on the first call and shared by later callers; C++ makes this initialization
  // thread-safe.
  static const auto key = std::make_shared<const MixPublicKey>(kStandardKeyText);
  return key;
}

MixBlowfishKey MixPublicKey::deriveBlowfishKey(std::span<const uint8_t, kMixKeySourceSize> keySource) const {
  BigNumber modulus, block, result;
  BigNumber::fromBytes(modulus, modulus_, false);
  std::vector<uint8_t> decoded;
  for (size_t start = 0; start + inputBlock_ <= keySource.size(); start += inputBlock_) {
    BigNumber::fromBytes(block, keySource.subspan(start, inputBlock_), true);
    mpz_powm_ui(result.get(), block.get(), kPublicExponent, modulus.get());
    // Each result keeps one byte less than its input block, so two 40-byte blocks give 78 bytes.
    std::vector<uint8_t> out(outputBlockSize());
    result.toBytes(out, true);
    decoded.insert(decoded.end(), out.begin(), out.end());
  }
  MixBlowfishKey key{};
  // The constructor's block check guarantees at least 56 decoded bytes; the rest is padding and is
  // dropped.
  std::copy_n(decoded.begin(), key.size(), key.begin());
  return key;
}

// The modulus must not be empty, as its first byte is read to decide on a sign byte. Without that
// zero byte, DER would read a number with its top bit set as negative; parseDerInteger strips it
// again.
std::string encodeMixPublicKeyText(std::span<const uint8_t> modulusBigEndian) {
  std::string der;
  der.push_back(0x02);
  size_t length = modulusBigEndian.size() + ((modulusBigEndian[0] & 0x80) ? 1 : 0);
  if (length < 0x80) {
    der.push_back(static_cast<char>(length));
  } else {
    der.push_back(static_cast<char>(0x81));
    der.push_back(static_cast<char>(length));
  }
  if (modulusBigEndian[0] & 0x80) der.push_back(0);
  der.append(reinterpret_cast<const char*>(modulusBigEndian.data()), modulusBigEndian.size());
  return base64::encode(der);
}

MixKeyPair generateMixKeyPair(uint64_t seed) {
  gmp_randstate_t random;
  gmp_randinit_mt(random);
  gmp_randseed_ui(random, static_cast<unsigned long>(seed));
  BigNumber p, q, n, phi, e, d, pMinus, qMinus;
  mpz_set_ui(e.get(), kPublicExponent);
  for (;;) {
    // 160 + 160 bits with both top bits set give 319 or 320 bits; keep 319.
    mpz_urandomb(p.get(), random, 158);
    // Bits 0 to 157 are random and bit 158 stays clear, so each factor is about 1 to 1.5 times
    // 2^159. Two at 1.2 multiply to 1.44 times 2^318, which has 319 bits; two at 1.45 reach 2.1
    // and are drawn again.
    mpz_setbit(p.get(), 159);
    mpz_nextprime(p.get(), p.get());
    mpz_urandomb(q.get(), random, 158);
    mpz_setbit(q.get(), 159);
    mpz_nextprime(q.get(), q.get());
    mpz_mul(n.get(), p.get(), q.get());
    if (mpz_sizeinbase(n.get(), 2) != 319) continue;
    mpz_sub_ui(pMinus.get(), p.get(), 1);
    mpz_sub_ui(qMinus.get(), q.get(), 1);
    mpz_mul(phi.get(), pMinus.get(), qMinus.get());
    // No inverse exists when the public exponent shares a factor with phi; new primes are then
    // drawn.
    if (mpz_invert(d.get(), e.get(), phi.get()) != 0) break;
  }
  gmp_randclear(random);
  MixKeyPair pair;
  pair.modulus = n.bigEndianBytes();
  pair.privateExponent = d.bigEndianBytes();
  pair.publicKeyText = encodeMixPublicKeyText(pair.modulus);
  return pair;
}

MixKeySource makeMixKeySource(const MixKeyPair& pair, const MixBlowfishKey& key) {
  MixPublicKey publicKey(pair.publicKeyText);
  size_t inputBlock = publicKey.inputBlockSize();
  size_t outputBlock = publicKey.outputBlockSize();
  BigNumber modulus, exponent, block, result;
  BigNumber::fromBytes(modulus, pair.modulus, false);
  BigNumber::fromBytes(exponent, pair.privateExponent, false);
  // The key fills the first 39-byte block and 17 bytes of the second; the remaining 22 stay zero.
  // A 39-byte block is below the 319-bit modulus, so the public power restores it exactly.
  std::vector<uint8_t> plain(2 * outputBlock, 0);
  std::copy(key.begin(), key.end(), plain.begin());
  MixKeySource source{};
  for (size_t i = 0; i < 2; ++i) {
    BigNumber::fromBytes(block, std::span(plain).subspan(i * outputBlock, outputBlock), true);
    mpz_powm(result.get(), block.get(), exponent.get(), modulus.get());
    result.toBytes(std::span(source).subspan(i * inputBlock, inputBlock), true);
  }
  return source;
}

}  // namespace veldrun
