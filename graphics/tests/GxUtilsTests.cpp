/*
 * Checks the TGxUtils helpers that deal with bytes, pictures, files, downloads and fonts against
 * expected values written out in the tests. Many tests walk a local table of cases; StreamOf and
 * BytesOf carry bytes between std::string and the library's types, so that heads with zero bytes
 * can be written as literals. SmallPicture draws the bitmap that the picture, JPEG and download
 * tests push through an encoder and read back. The download tests use files in the temporary
 * folder and a small socket server on its own thread, which has to be joined before its record of
 * requests is read. The documents folder test changes environment variables of the whole process
 * and therefore saves them first.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <thread>

#include "graphics/GxTypes.h"
#include "graphics/GxUtils.h"
#include "platform/graphics/Clipbrd.h"
#include "platform/graphics/Codecs.h"
#include "platform/graphics/Metafile.h"
#include "platform/rtl/FileSys.h"

namespace {

// Writing leaves the position behind the last byte, so it is set back to 0 for helpers that read
// from where the stream stands. The result is returned by value, and each test owns its stream.
TMemoryStream StreamOf(const std::string& bytes)
{
    TMemoryStream m;
    if (!bytes.empty()) m.WriteBuffer(bytes.data(), static_cast<Integer>(bytes.size()));
    m.SetPosition(0);
    return m;
}

// Built from the two iterators and not from a C string, so zero bytes inside the array count as
// content.
std::string BytesOf(const TBytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// A 4 x 3 picture with one red pixel at (1, 2), as a TGxBitmap holding a bitmap.
void SmallPicture(TPicture& picture)
{
    picture.Bitmap().SetPixelFormat(TPixelFormat::pf24bit);
    picture.Bitmap().SetSize(4, 3);
    // The white fill gives the other eleven pixels a known colour, which the tests rely on when
    // they expect white at (2, 2).
    picture.Bitmap().Canvas().Brush().SetColor(clWhite);
    picture.Bitmap().Canvas().FillRect(Rect(0, 0, 4, 3));
    // The spot is off centre in both directions. In a 4 x 3 picture a mirrored row would move the
    // red to (2, 2), rows read upside down would move it to (1, 0), and swapped coordinates to (2,
    // 1), so checking (1, 2) for red catches each of these.
    picture.Bitmap().Canvas().SetPixel(1, 2, clRed);
}

TEST(GxUtilsSignatures, TableRowsInTheirOrder)
{
    struct Case {
        // A std::string, because some heads contain zero bytes. Those are built with an explicit
        // length of 4, since the plain constructor would stop at the first zero.
        std::string Head;
        // An empty string stands for bytes that match no row, which is also what a head that is
        // too short, such as "GI", gives. This naming is separate from the class lookup tested
        // below: the bytes 00 00 01 00 are ".unknown" here, yet that lookup finds TIcon for them.
        const char* Type;
    } cases[] = {
        {"GIF89a", ".gif"},          {std::string("BM\x10\0", 4), ".bmp"},        {"\x89PNG\r\n", ".png"},
        {std::string("II*\0", 4), ".tiff"}, {std::string("MM\0*", 4), ""},  {std::string("MM*\0", 4), ".tiff"},
        {"\xFF\xD8\xFF\xE0", ".jpg"}, {"\xFF\xD8\xFF\xE1", ".jpg"},   {"\xFF\xD8\xFF\xDB", ".jpg"},
        {"\xFF\xD8\xFF\xEE", ""},    {std::string("\0\0\1\0", 4), ".unknown"},
        {std::string("\0\0\0\0", 4), ".empty"}, {"abcd", ""},       {"GI", ""},
    };
    for (const Case& c : cases) {
        TMemoryStream m = StreamOf(c.Head);
        EXPECT_EQ(TGxUtils::GetImageType(&m, true), String(c.Type)) << c.Type;
    }
    // from the current position, which is kept
    TMemoryStream m = StreamOf(std::string("xxBM\x10\0", 6));
    // Steps over "xx", so that the next four bytes are the bitmap head.
    m.SetPosition(2);
    EXPECT_EQ(TGxUtils::GetImageType(&m, false), ".bmp");
    EXPECT_EQ(m.Position(), 2);
    // With true the look begins at the first byte, where "xxBM" matches nothing. The position is
    // still 2 afterwards, so a caller can test a stream in the middle of reading it.
    EXPECT_EQ(TGxUtils::GetImageType(&m, true), "");
    EXPECT_EQ(m.Position(), 2);
}

TEST(GxUtilsSignatures, GraphicClassesByTheFirstBytes)
{
    // Builds a 44-byte head whose first byte is 1 and whose last four bytes, at offsets 40 to 43,
    // are " EMF". The 39 bytes between them stay zero.
    const std::string emf = [] {
        std::string b(44, '\0');
        b[0] = 1;
        b.replace(40, 4, " EMF");
        return b;
    }();
    struct Case {
        std::string Bytes;
        // A null class marks bytes that must not be recognized; the loop derives the expected
        // return value from it as well.
        TClass Class;
    } cases[] = {
        {"BM", TBitmap::StaticClass()},
        {"\xFF\xD8", TJPEGImage::StaticClass()},
        {"\x89PNG\r\n\x1A\n", TPngImage::StaticClass()},
        {"\x89PNG\r\n", nullptr},                    // too short for the PNG signature
        {"GIF8", TGIFImage::StaticClass()},
        {emf, TMetafile::StaticClass()},
        {"\xD7\xCD\xC6\x9A", TMetafile::StaticClass()},
        {std::string("\0\0\1\0", 4), TIcon::StaticClass()},
        {std::string("II*\0", 4), TTIFFImage::StaticClass()},
        {std::string("MM\0*", 4), TTIFFImage::StaticClass()},
        {std::string("MM*\0", 4), nullptr},
        {"xyz", nullptr},
    };
    for (const Case& c : cases) {
        // Starts out as a real class, so a failed lookup passes only if it sets the result to null
        // itself and does not merely leave it alone.
        TGraphicClass found = TBitmap::StaticClass();
        EXPECT_EQ(TGxUtils::FindGraphicClass(c.Bytes.data(), static_cast<Int64>(c.Bytes.size()), found), c.Class != nullptr);
        EXPECT_EQ(found, c.Class) << c.Bytes;
    }
    TGraphicClass found = TBitmap::StaticClass();
    // The length decides, not the bytes behind the pointer: "BM" would be a bitmap, but with a
    // length of 0 nothing may be read and the result is reset to null.
    EXPECT_FALSE(TGxUtils::FindGraphicClass("BM", 0, found));
    EXPECT_EQ(found, nullptr);
}

TEST(GxUtilsSignatures, ATiffPictureIsLoaded)
{
    // A 2 x 1 uncompressed RGB file: red, blue.
    const String hex =
        "49492A0008000000090000010300010000000200000001010300010000000100000002010300030000007A0000000301"
        "0300010000000100000006010300010000000200000011010400010000008000000015010300010000000300000016010300"
        "010000000100000017010400010000000600000000000000080008000800FF00000000FF";
    std::unique_ptr<TGxBitmap> picture(TGxUtils::CreateBitmapFromHexStr(hex));
    // An ASSERT, because the lines below dereference the graphic and must not run without one.
    ASSERT_TRUE(dynamic_cast<TTIFFImage*>(picture->Graphic()));
    EXPECT_EQ(TGxUtils::GetImageType(picture.get(), false), ".tiff");
    // The decoded picture is drawn on a plain bitmap whose pixels can be read, so the check covers
    // decoding and drawing together.
    TBitmap drawn;
    drawn.SetSize(2, 1);
    drawn.Canvas().Draw(0, 0, *picture->Graphic());
    EXPECT_EQ(drawn.Canvas().Pixel(0, 0), clRed);
    EXPECT_EQ(drawn.Canvas().Pixel(1, 0), clBlue);
}

TEST(GxUtilsCodecs, Base64KnownVectorsAndUrlForm)
{
    // the test vectors of RFC 4648
    struct Case {
        const char* Bytes;
        const char* Base64;
        // The URL form writes "-" and "_" for "+" and "/" and drops the "=" padding. For example,
        // the bytes FB FF fall into the six-bit groups 62, 63 and 60, which read "+/8" and need
        // one "=", or "-_8" without it.
        const char* Url;
    } cases[] = {
        {"", "", ""},          {"f", "Zg==", "Zg"},         {"fo", "Zm8=", "Zm8"},
        {"foo", "Zm9v", "Zm9v"}, {"foob", "Zm9vYg==", "Zm9vYg"}, {"fooba", "Zm9vYmE=", "Zm9vYmE"},
        {"foobar", "Zm9vYmFy", "Zm9vYmFy"}, {"\xFB\xFF\xBF", "+/+/", "-_-_"}, {"\xFB\xFF", "+/8=", "-_8"},
    };
    for (const Case& c : cases) {
        TMemoryStream m = StreamOf(c.Bytes);
        m.SetPosition(1 < m.Size() ? 1 : 0);   // encoding starts at the stream's start anyway
        EXPECT_EQ(TGxUtils::SaveStreamToBase64(&m, false), String(c.Base64)) << c.Bytes;
        // The first call leaves the stream at its end, so the second one below also proves that
        // encoding goes back to the start by itself.
        EXPECT_EQ(m.Position(), m.Size());
        EXPECT_EQ(TGxUtils::SaveStreamToBase64(&m, true), String(c.Url)) << c.Bytes;
        EXPECT_EQ(BytesOf(TGxUtils::Decode64ToBytes(c.Base64, false)), std::string(c.Bytes));
        EXPECT_EQ(BytesOf(TGxUtils::Decode64ToBytes(c.Url, true)), std::string(c.Bytes));
    }
    // line breaks and other characters are skipped; a lone last character gives nothing
    EXPECT_EQ(BytesOf(TGxUtils::Decode64ToBytes("Zm9v\r\nYmFy", false)), "foobar");
    // Four characters make the three bytes "foo". The fifth carries only six bits, too few for a
    // byte, and is dropped without an error.
    EXPECT_EQ(BytesOf(TGxUtils::Decode64ToBytes("Zm9vY", false)), "foo");
    // Once the two foreign characters are skipped, only "8" is left, again a lone character.
    EXPECT_EQ(BytesOf(TGxUtils::Decode64ToBytes("-_8", false)), "");   // "-" and "_" are no standard Base64
}

TEST(GxUtilsCodecs, HexadecimalBothWays)
{
    // The explicit length keeps the zero byte, which has to come out as "00" and must not end the
    // text.
    TMemoryStream m = StreamOf(std::string("foobar\0\xFF", 8));
    EXPECT_EQ(TGxUtils::SaveStreamToHexStr(&m), "666F6F62617200FF");
    TMemoryStream empty;
    EXPECT_EQ(TGxUtils::SaveStreamToHexStr(&empty), "");
    EXPECT_EQ(TGxUtils::SaveStreamToBase64(&empty, false), "");
    // Digits are read in either letter case, while SaveStreamToHexStr writes capitals.
    EXPECT_EQ(BytesOf(TGxUtils::HexStrToBytes("00ff7Fa0")), std::string("\x00\xFF\x7F\xA0", 4));
    // The two kinds of bad input raise different exceptions: a character that is no digit gives
    // EConvertError, an odd number of digits ERangeError. The stream loader tested below is more
    // lenient about the odd digit.
    EXPECT_THROW(TGxUtils::HexStrToBytes("0G"), EConvertError);
    EXPECT_THROW(TGxUtils::HexStrToBytes("ABC"), ERangeError);
    // the stream loaders write at the position; a last odd digit is ignored
    TMemoryStream target = StreamOf("xy");
    // From position 1 the "x" survives and "y" is overwritten. "41424" gives the bytes 41 and 42,
    // its last 4 has no partner, and the stream then holds "xAB" with the position at 3.
    target.SetPosition(1);
    TGxUtils::LoadStreamFromHexStr("41424", &target);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(target.Memory()), 3), "xAB");
    // Goes on at position 3, where the first load stopped, so "fo" lands behind "xAB". The text
    // has no padding, as in the URL form that the last argument selects.
    TGxUtils::LoadStreamFromBase64("Zm8", &target, true);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(target.Memory()), 5), "xABfo");
}

TEST(GxUtilsCodecs, UrlCoding)
{
    struct Case {
        const char* Text;
        // Letters, digits, "-", "." and "_" pass unchanged, and other characters become "%" with
        // two capital digits for each UTF-8 byte. So "é", two bytes long, takes six characters,
        // and a space is written "%20", not "+".
        const char* Encoded;
    } cases[] = {
        {"a b~", "a%20b%7E"}, {"A-z.0_9", "A-z.0_9"}, {"\xC3\xA9/?", "%C3%A9%2F%3F"}, {"+", "%2B"}, {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TGxUtils::URLEncode(c.Text), String(c.Encoded)) << c.Text;
        EXPECT_EQ(TGxUtils::URLDecode(c.Encoded), String(c.Text)) << c.Encoded;
    }
    EXPECT_EQ(TGxUtils::URLDecode("%41%2f"), "A");   // lower-case digits drop the pair
    // Blanks around the text are trimmed before decoding.
    EXPECT_EQ(TGxUtils::URLDecode(" %41 "), "A");
    // A "+" stays a plus sign and does not turn into a space. An incomplete "%4" at the end loses
    // its "%" but keeps the digit.
    EXPECT_EQ(TGxUtils::URLDecode("a+b%4"), "a+b4");
}

TEST(GxUtilsArithmetic, MulDivIntRoundsHalvesAwayFromZero)
{
    struct Case {
        // Halves move away from zero: 5 * 1 / 2 is 2.5 and gives 3, while -5 gives -3. A zero
        // denominator yields -1 and no exception, even for 0 / 0. The row with 2000000000 * 3 has
        // an intermediate product of 6000000000, beyond 32 bits, so the product must be formed in
        // a wider type.
        Integer Number, Numerator, Denominator, Expected;
    } cases[] = {
        {5, 1, 2, 3},          {-5, 1, 2, -3},       {7, 1, 2, 4},          {4, 1, 3, 1},
        {5, 2, 3, 3},          {-5, 2, 3, -3},       {255, 40, 100, 102},   {1, 1, 0, -1},
        {0, 0, 0, -1},         {2000000000, 3, 4, 1500000000},              {12, 96, 72, 16},
        {-11, 96, 96, -11},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TGxUtils::MulDivInt(c.Number, c.Numerator, c.Denominator), c.Expected)
            << c.Number << "*" << c.Numerator << "/" << c.Denominator;
    // The floating-point version does not round, 1.5 * 3 / 2 being exactly 2.25, but it shares the
    // answer -1 for a zero denominator.
    EXPECT_FLOAT_EQ(TGxUtils::MulDivSingle(1.5f, 3, 2), 2.25f);
    EXPECT_FLOAT_EQ(TGxUtils::MulDivSingle(1.5f, 3, 0), -1);
}

TEST(GxUtilsArithmetic, WordsPackAVersion)
{
    // Both helpers take the low half first: MakeWordOf(9, 1) is 0x0109 and becomes the low word,
    // MakeWordOf(2, 0) is 0x0002 and becomes the high one.
    const Cardinal version = MakeLongOf(MakeWordOf(9, 1), MakeWordOf(2, 0));   // 2.0.9.1
    EXPECT_EQ(version, 0x00020109u);
    EXPECT_EQ(HiWordOf(version), 0x0002u);
    EXPECT_EQ(LoWordOf(version), 0x0109u);
    // With the top bit set the high word must come out as plain 0xFFFF, without sign extension.
    EXPECT_EQ(HiWordOf(0xFFFF0000u), 0xFFFFu);
}

TEST(GxUtilsFonts, FontSizeInPixelsAtAScale)
{
    TFont font;
    struct Case {
        float Size, Scale;
        // The height is the size times the scale with its sign turned, so 12 at 1.5 gives -18. Its
        // magnitude stops at 4096, for a negative size as well, which ends at +4096. A size such
        // as 1e30 does not fit an Integer, so the limit has to be applied before the conversion.
        Integer Height;
    } cases[] = {{12, 1, -12}, {12, 1.5f, -18}, {16, 1, -16}, {11, 1, -11}, {13, 1, -13},
                 {999999, 1, -4096}, {1e30f, 1, -4096}, {-2147483648.0f, 1, 4096}};   // the largest font
    for (const Case& c : cases) {
        TGxUtils::SetFontSize(&font, c.Size, c.Scale);
        EXPECT_EQ(font.Height(), c.Height) << c.Size << " at " << c.Scale;
    }
}

TEST(GxUtilsPictures, PicturesThroughBase64AndHexadecimal)
{
    TGxBitmap picture;
    SmallPicture(picture);
    const String hex = TGxUtils::SaveBitmapToHexStr(&picture);
    // Copy counts characters from 1, and two digits stand for one byte, so these four are the
    // first two bytes.
    ASSERT_EQ(Copy(hex, 1, 4), "424D");   // "BM"
    const String base64 = TGxUtils::SaveBitmapToBase64(&picture, true);

    std::unique_ptr<TGxBitmap> fromHex(TGxUtils::CreateBitmapFromHexStr(hex));
    // The loader passes over the "data:image/bmp;base64," prefix. The final true matches the URL
    // form in which the text was saved.
    std::unique_ptr<TGxBitmap> fromBase64(TGxUtils::CreateBitmapFromBase64("data:image/bmp;base64," + base64, true));
    // Both ways back have to give the same picture, so one set of checks serves for the two.
    for (TGxBitmap* back : {fromHex.get(), fromBase64.get()}) {
        ASSERT_TRUE(dynamic_cast<TBitmap*>(back->Graphic()));
        EXPECT_EQ(back->Width(), 4);
        EXPECT_EQ(back->Bitmap().Canvas().Pixel(1, 2), clRed);
        EXPECT_EQ(back->Bitmap().Canvas().Pixel(2, 2), clWhite);
    }
    EXPECT_EQ(TGxUtils::GetImageType(fromHex.get(), false), ".bmp");

    // A picture without a graphic is saved as empty text. The same object serves the loads below,
    // since none of them may put a graphic into it.
    TGxBitmap empty;
    EXPECT_EQ(TGxUtils::SaveBitmapToBase64(&empty, false), "");
    EXPECT_EQ(TGxUtils::SaveBitmapToHexStr(&empty), "");
    // hexadecimal text that holds a data address, or bytes of no known class, load nothing
    TMemoryStream text = StreamOf("data:image/png;base64,AAAA");
    TGxUtils::LoadBitmapFromHexStr(TGxUtils::SaveStreamToHexStr(&text), &empty);
    // Bytes that cannot be used raise nothing; the only sign a caller gets is that the graphic is
    // still null.
    EXPECT_EQ(empty.Graphic(), nullptr);
    TGxUtils::LoadBitmapFromHexStr("00112233", &empty);
    EXPECT_EQ(empty.Graphic(), nullptr);
}

TEST(GxUtilsPictures, JpegConversion)
{
    TGxBitmap picture;
    SmallPicture(picture);
    std::unique_ptr<TMemoryStream> jpeg(TGxUtils::ConvertBitmapToJPEGStream(&picture, 0.8f, clNone));
    ASSERT_TRUE(jpeg);
    jpeg->SetPosition(0);
    EXPECT_EQ(TGxUtils::GetImageType(jpeg.get(), true).ToUtf8().substr(0, 4), ".jpg");
    TJPEGImage back;
    // Loading reads from the current position, so the stream is rewound first.
    jpeg->SetPosition(0);
    back.LoadFromStream(*jpeg);
    // Only the size is compared, because JPEG is lossy and the pixels may come back slightly
    // changed.
    EXPECT_EQ(back.Width(), 4);
    EXPECT_EQ(back.Height(), 3);
    // The quality is a fraction, not a percentage: 0 is already too low and 1.01 too high.
    EXPECT_THROW(TGxUtils::ConvertBitmapToJPEGStream(&picture, 0, clWhite), ERangeError);
    EXPECT_THROW(TGxUtils::ConvertBitmapToJPEGStream(&picture, 1.01f, clWhite), ERangeError);

    // a JPEG picture keeps its bytes whatever the quality
    TGxBitmap jpegPicture;
    jpeg->SetPosition(0);
    jpegPicture.LoadFromStream(*jpeg);
    const String original = TGxUtils::SaveBitmapToHexStr(&jpegPicture);
    std::unique_ptr<TMemoryStream> same(TGxUtils::ConvertBitmapToJPEGStream(&jpegPicture, 0.01f, clWhite));
    // Encoding again at a quality of 0.01 would give other bytes, so equal text shows that the
    // bytes were handed through.
    EXPECT_EQ(TGxUtils::SaveStreamToHexStr(same.get()), original);
    TGxBitmap empty;
    // An empty picture gives a null pointer and not an empty stream, so callers have to test the
    // result before using it.
    EXPECT_EQ(TGxUtils::ConvertBitmapToJPEGStream(&empty, 0.5f, clWhite), nullptr);
}

TEST(GxUtilsDownload, ImagesFromAFileAddress)
{
    TGxBitmap picture;
    SmallPicture(picture);
    const String file = GetTempDir() + "/gxutils-download.png";
    TPngImage png;
    png.Image().Assign(picture.Bitmap());
    png.SaveToFile(file);
    std::unique_ptr<TMemoryStream> body = TGxUtils::DownloadImage("file://" + file);
    EXPECT_EQ(TGxUtils::GetImageType(body.get(), true), ".png");
    TMemoryStream onDisk;
    onDisk.LoadFromFile(file);
    // Together with the type check, the equal size shows that the file arrived whole.
    EXPECT_EQ(body->Size(), onDisk.Size());

    // text is no image: the body stays empty
    const String textFile = GetTempDir() + "/gxutils-download.txt";
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before the download opens it.
    std::ofstream(textFile.ToUtf8()) << "not a picture";
    EXPECT_EQ(TGxUtils::DownloadImage("file://" + textFile)->Size(), 0);
    // A try block in place of EXPECT_THROW, because the text of the message is checked too. FAIL
    // is reached only if nothing was thrown.
    try {
        TGxUtils::DownloadImage("file:///nonexistent/dorvane.png");
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Cannot open URL file:///nonexistent/dorvane.png");
    }
    DeleteFile(file);
    DeleteFile(textFile);
}

// A web server on the loopback address answering a fixed number of requests, one per connection.
class TLoopbackServer {
public:
    // The socket is already listening when the thread starts, so Address is valid once the
    // constructor returns, and a client that connects early waits in the queue until accept takes
    // it.
    explicit TLoopbackServer(int requests)
    {
        FSocket = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // The port in the address is still 0, which lets the system choose a free one, so the test
        // does not collide with other programs.
        bind(FSocket, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        // Reads back the port that was chosen. It comes in network byte order and is converted
        // before it is stored.
        getsockname(FSocket, reinterpret_cast<sockaddr*>(&address), &length);
        FPort = ntohs(address.sin_port);
        listen(FSocket, 4);
        // The thread works on this object through the captured pointer, so the object has to stay
        // in place until the thread is joined.
        FThread = std::thread([this, requests] {
            for (int i = 0; i < requests; ++i) Serve();
        });
    }
    ~TLoopbackServer()
    {
        // The thread is joined before the socket is closed, as it may still be using it in accept.
        // A test has to send as many requests as it announced, otherwise accept goes on waiting
        // and the join does not return.
        Wait();
        close(FSocket);
    }
    // Until every request is answered.
    void Wait()
    {
        // The check allows a second call: a test waits by itself, and the destructor then waits
        // again.
        if (FThread.joinable()) FThread.join();
    }
    // The path follows the port directly, so it has to begin with "/".
    String Address(const char* path) const { return "http://127.0.0.1:" + IntToStr(FPort) + path; }
    std::string Requests;   // what the clients sent, read after Wait
    // The body sent for /dot.png. It is filled before the first request, because the server thread
    // reads it while answering.
    std::string Png;

private:
    void Serve()
    {
        const int client = accept(FSocket, nullptr, nullptr);
        std::string request;
        char buffer[1024];
        // Reads up to the blank line that ends the request head. The search covers all the text
        // gathered so far, since the four characters may be split between two reads.
        while (request.find("\r\n\r\n") == std::string::npos) {
            const ssize_t n = recv(client, buffer, sizeof buffer, 0);
            // Zero means that the client closed the connection, a negative value an error; either
            // ends the loop, which could otherwise not finish.
            if (n <= 0) break;
            request.append(buffer, static_cast<size_t>(n));
        }
        Requests += request;
        std::string type = "text/html", status = "200 OK", body = "<html></html>";
        // Comparing with 0 asks whether the request begins with this text, not whether it occurs
        // somewhere.
        if (request.find("GET /dot.png") == 0) {
            // The unusual capitals make sure that the client compares the content type without
            // regard to letter case.
            type = "Image/PNG";
            body = Png;
        } else if (request.find("GET /missing") == 0) {
            // Only the status changes; the type and the HTML body stay as set above.
            status = "404 Not Found";
        }
        // Content-Length has to be the exact body size, so that the client knows where the body
        // ends, and "Connection: close" fits a server that takes one request per connection.
        const std::string answer = "HTTP/1.1 " + status + "\r\nContent-Type: " + type + "\r\nContent-Length: " +
                                   std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
        send(client, answer.data(), answer.size(), 0);
        close(client);
    }
    int FSocket = -1;
    int FPort = 0;
    std::thread FThread;
};

TEST(GxUtilsDownload, ImagesFromALoopbackServer)
{
    TGxBitmap picture;
    SmallPicture(picture);
    TPngImage png;
    png.Image().Assign(picture.Bitmap());
    TMemoryStream pngBytes;
    png.SaveToStream(pngBytes);
    // The count has to equal the number of downloads below, or Wait would block.
    TLoopbackServer server(3);
    server.Png.assign(reinterpret_cast<const char*>(pngBytes.Memory()), static_cast<size_t>(pngBytes.Size()));
    std::unique_ptr<TMemoryStream> image = TGxUtils::DownloadImage(server.Address("/dot.png"));
    std::unique_ptr<TMemoryStream> page = TGxUtils::DownloadImage(server.Address("/page"));
    std::unique_ptr<TMemoryStream> missing = TGxUtils::DownloadImage(server.Address("/missing"));
    // After the join the thread no longer writes to Requests, so it is complete and can be read
    // here.
    server.Wait();
    EXPECT_EQ(TGxUtils::SaveStreamToHexStr(image.get()), TGxUtils::SaveStreamToHexStr(&pngBytes));
    EXPECT_EQ(page->Size(), 0);      // no image: nothing kept
    // A 404 answer leads to an empty stream and no exception, unlike the file address above that
    // cannot be opened.
    EXPECT_EQ(missing->Size(), 0);
    // the program asks as itself and for a fresh copy
    EXPECT_NE(server.Requests.find("User-Agent: TGxUtils\r\n"), std::string::npos) << server.Requests;
    EXPECT_NE(server.Requests.find("Pragma: no-cache\r\n"), std::string::npos);
}

TEST(GxUtilsFiles, SlashesAndFolders)
{
    struct Case {
        // Each function looks only for its own kind of slash at the end, so "C:\" still gets a "/"
        // and "/tmp/" still gets a backslash. Empty text stays empty and does not turn into the
        // root folder.
        const char* Value;
        const char* Back;
        const char* Forward;
    } cases[] = {{"", "", ""}, {"C:\\", "C:\\", "C:\\/"}, {"a", "a\\", "a/"}, {"/tmp/", "/tmp/\\", "/tmp/"}};
    for (const Case& c : cases) {
        EXPECT_EQ(TGxUtils::AddBackslash(c.Value), String(c.Back)) << c.Value;
        EXPECT_EQ(TGxUtils::AddForwardslash(c.Value), String(c.Forward)) << c.Value;
    }
    const String temp = TGxUtils::GetTempPath();
    // String indexes start at 1, so the index Length() is the last character.
    EXPECT_EQ(temp[temp.Length()], u'/');
    EXPECT_TRUE(DirectoryExists(temp));
    EXPECT_EQ(TGxUtils::GetAppPath(), ProgramDir());
}

TEST(GxUtilsFiles, DocumentsFolderFromTheUsersFolderSettings)
{
    const String home = GetTempDir() + "/gxutils-home";
    ForceDirectories(home + "/config");
    std::ofstream(home.ToUtf8() + "/config/user-dirs.dirs") << "# folders\nXDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n";
    // The value is copied at once, because a pointer from getenv may no longer be valid after
    // setenv changes the variable.
    const std::string oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    const char* oldConfig = std::getenv("XDG_CONFIG_HOME");
    // The pointer itself is used later only to tell whether the variable was set; the text to put
    // back is this copy.
    const std::string savedConfig = oldConfig ? oldConfig : "";
    setenv("HOME", home.ToUtf8().c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home + "/config").ToUtf8().c_str(), 1);
    EXPECT_EQ(TGxUtils::GetDocumentsPath(), home + "/Papers");
    // a folder named in another script, or by bytes that are no UTF-8, as the file spells it
    for (const std::string folder : {"Документы", "Docs \xC9t\xE9"}) {
        // Opening the file anew empties it, so just one folder line is present. The new name must
        // show up in the next call, so an earlier answer may not be reused.
        std::ofstream(home.ToUtf8() + "/config/user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"$HOME/" << folder << "\"\n";
        // Compared as bytes: C9 and E9 in the second name are not valid UTF-8 there and have to
        // survive the way into a String and back.
        EXPECT_EQ(TGxUtils::GetDocumentsPath().ToUtf8(), home.ToUtf8() + "/" + folder);
    }
    unsetenv("HOME");
    EXPECT_THROW(TGxUtils::GetDocumentsPath(), EOSError);
    setenv("HOME", oldHome.c_str(), 1);
    // A variable that was not set is removed again, since an empty value is not the same as none.
    if (oldConfig) setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1);
    else unsetenv("XDG_CONFIG_HOME");
}

TEST(GxUtilsResources, RawDataByNameAndClipboardFormats)
{
    const Byte bytes[] = {'<', 's', 'v', 'g', '/', '>'};
    RegisterResource("GXUTILS_SAMPLE", RT_RCDATA, bytes);
    // The name differs from the registered one in its letter case, which the lookup has to ignore.
    std::unique_ptr<TResourceStream> stream = TGxUtils::GetResourceStream("GxUtils_Sample");
    ASSERT_TRUE(stream);
    EXPECT_EQ(stream->Size(), 6);
    // An unknown name gives null and no exception.
    EXPECT_EQ(TGxUtils::GetResourceStream("GXUTILS_MISSING", TGxUtils::GetHInstance()), nullptr);

    // the formats are registered once the library is in the program
    EXPECT_EQ(ClipboardFormatBitmap, 2);
    // Registering a name a second time returns the number it already has, so the call can serve as
    // the expected value.
    EXPECT_EQ(ClipboardFormatRichEditorText, RegisterClipboardFormat("RichEditorText"));
    EXPECT_EQ(ClipboardFormatHTML, RegisterClipboardFormat("HTML Format"));
    // Registered clipboard formats get numbers from 0xC000 upwards, apart from the predefined
    // ones.
    EXPECT_GE(ClipboardFormatStream, 0xC000);
    EXPECT_NE(ClipboardFormatRTF, ClipboardFormatStream);
}

TEST(GxUtilsForms, ScaleWithoutAFormIsOne)
{
    EXPECT_FLOAT_EQ(TGxUtils::GetDPIScale(nullptr, 96), 1.0f);
    EXPECT_FALSE(TGxUtils::IsHighDPIScale(nullptr, -1));
    EXPECT_EQ(TGxUtils::GetOwnerForm(nullptr), nullptr);
    TComponent owner(nullptr);
    auto* child = new TComponent(&owner);   // freed by its owner
    // The owner is a plain component with no owner of its own, so no form can be found and the
    // result is null.
    EXPECT_EQ(TGxUtils::GetOwnerForm(child), nullptr);
}

}  // namespace
