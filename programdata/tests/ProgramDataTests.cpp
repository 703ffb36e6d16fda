// The program's data as it is staged next to the executables: a help page for every help
// context the windows ask for, every picture the windows load, and the user manual with its
// chapters on the pages the windows open.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/backend/qt/QtGraphics.h"
#include "platform/graphics/Bitmaps.h"
#include "platform/rtl/FileSys.h"
#include "platform/services/HtmlHelp.h"

namespace {

const std::string DataDir = PROGRAMDATA_DIR;

std::string FileText(const std::string& name)
{
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string Shell(const std::string& command)
{
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
        pclose(pipe);
    }
    return out;
}

// Every help context of the main window, its menus, the document window and the dialogs, with
// the title of its page (the window's caption where it has one).
const struct {
    Cardinal Context;
    const char* Title;
} HelpPages[] = {
    {10, "Dorvane: the main window and the document window"},
    {210, "File menu"},
    {230, "Window menu"},
    {240, "Help menu"},
    {310, "Parameters menu"},
    {320, "Analysis menu"},
    {330, "Results menu"},
    {380, "MS Excel: Model parameters"},
    {390, "MS Excel: Loads"},
    {400, "MS Excel: Analysis results"},
    {410, "About Dorvane"},
    {420, "Section geometry &amp; Basic data"},
    {430, "Lift joints"},
    {440, "Reservoir, Ice, Silt &amp; Floating Debris"},
    {450, "Material Properties (joints and rock)"},
    {460, "Post-tensioning cables"},
    {470, "Cracking options"},
    {480, "Pseudo-static method (seismic coefficient)"},
    {490, "Applied forces"},
    {500, "General Informations"},
    {540, "Uplift Pressures &amp; Drainage System"},
    {550, "Pseudo-dynamic method (Chopra 1988)"},
    {560, "Load Combinations"},
    {570, "Analysis in progress"},
    {610, "Added Mass(es)"},
    {620, "Add a mass / Edit mass properties"},
    {630, "MS Excel export"},
    {640, "Stresses, uplift pressures and resultant"},
    {820, "Pre-Cracked Joint(s)"},
    {830, "Probabilistic Analyses"},
    {840, "Probabilistic Analyses - Output Options"},
    {850, "Incremental Load Analysis - Input Parameters"},
    {860, "Incremental Load Analysis - Output Options"},
    {880, "Force data"},
};

// The chapters of the methods reference, which no window opens by its help context: the
// contents page lists them.
const struct {
    const char* File;
    const char* Title;
} MethodPages[] = {
    {"methods-loads.html", "Methods: coordinates, signs and static loads"},
    {"methods-uplift.html", "Methods: uplift pressures and drains"},
    {"methods-seismic.html", "Methods: pseudo-static seismic loads"},
    {"methods-dynamic.html", "Methods: pseudo-dynamic seismic loads"},
    {"methods-joints.html", "Methods: joint analysis"},
    {"methods-studies.html", "Methods: Monte-Carlo and incremental studies"},
    {"examples.html", "Worked examples"},
};

// Every page: the help pages of the windows and the chapters of the methods reference.
std::vector<std::string> AllPages()
{
    std::vector<std::string> pages;
    for (const auto& p : HelpPages) pages.push_back(std::to_string(p.Context) + ".html");
    for (const auto& p : MethodPages) pages.push_back(p.File);
    return pages;
}

TEST(ProgramData, TheMethodsReferenceIsInTheContents)
{
    const std::string index = FileText(DataDir + "help/dorvane/index.html");
    for (const auto& p : MethodPages) {
        const std::string html = FileText(DataDir + "help/dorvane/" + p.File);
        EXPECT_NE(html.find(std::string("<title>") + p.Title + "</title>"), std::string::npos) << p.File;
        EXPECT_NE(html.find("<link rel=\"stylesheet\" type=\"text/css\" href=\"dorvane.css\">"), std::string::npos) << p.File;
        EXPECT_NE(index.find(std::string("href=\"") + p.File + "\""), std::string::npos) << p.File;
    }
}

TEST(ProgramData, EveryHelpContextHasItsOwnPage)
{
    // The program names its help file "help\dorvane.chm"; the pages live beside it.
    const String helpFile = NativePath(String(DataDir) + "help\\dorvane.chm");
    for (const auto& p : HelpPages) {
        const std::string page = HelpContextPage(helpFile, p.Context).ToUtf8();
        ASSERT_EQ(page, DataDir + "help/dorvane/" + std::to_string(p.Context) + ".html") << p.Context;
        const std::string html = FileText(page);
        EXPECT_NE(html.find(std::string("<title>") + p.Title + "</title>"), std::string::npos) << p.Context;
        EXPECT_NE(html.find("<link rel=\"stylesheet\" type=\"text/css\" href=\"dorvane.css\">"), std::string::npos) << p.Context;
    }
}

TEST(ProgramData, HelpLinksLeadToPagesThatExist)
{
    const std::regex link("href=\"([^\"#]+)\"");
    for (const std::string& page : AllPages()) {
        const std::string html = FileText(DataDir + "help/dorvane/" + page);
        for (std::sregex_iterator it(html.begin(), html.end(), link), end; it != end; ++it)
            EXPECT_TRUE(FileExists(String(DataDir + "help/dorvane/" + (*it)[1].str()))) << page << " " << (*it)[1];
    }
    const std::string index = FileText(DataDir + "help/dorvane/index.html");
    for (const auto& p : HelpPages)
        EXPECT_NE(index.find("href=\"" + std::to_string(p.Context) + ".html\""), std::string::npos) << p.Context;
}

// The running text of a help page: its lines read as one, every run of white space as one blank.
std::string RunningText(const std::string& page)
{
    return std::regex_replace(FileText(DataDir + "help/dorvane/" + page), std::regex("\\s+"), " ");
}

// A help page states the rules by which its window refuses values, in its running text (line breaks
// read as blanks).
TEST(ProgramData, HelpPagesStateTheRulesTheirWindowsRefuseValuesBy)
{
    const struct {
        int Context;
        const char* Rule;
    } rules[] = {
        {430, "Generate</b> with a starting elevation that is not below the ending one makes no joint and says "
              "\"Starting elevation is not below ending elevation!\""},
        {430, "with an increment of 0 or less it says \"Increment is not above zero!\", and with an increment larger "
              "than the ending elevation minus the starting one \"Increment is larger than ending minus starting "
              "elevation!\""},
        {830, "a range at most 10 standard deviations wide"},
        {830, "A number of analyses outside 1000 to 10,000,000 is refused"},
        // the bounds' order is checked on the uniform, normal and user-defined rows only
        {830, "A uniform, normal or User defined row needs its lower bound below its higher bound"},
        {830, "a log-normal row needs its mean, its standard deviation and both its bounds above 0, the bounds in "
              "either order"},
    };
    for (const auto& r : rules)
        EXPECT_NE(RunningText(std::to_string(r.Context) + ".html").find(r.Rule), std::string::npos)
            << r.Context << ": " << r.Rule;
}

// The pages of the spreadsheet exports say what the program does: it asks for a file name, writes
// the workbook itself and opens it in the desktop's program for spreadsheets where there is one,
// the small window staying on top only then. No page asks the user to save a workbook the program
// has saved already, and the Input workbook's page lists what that workbook holds.
TEST(ProgramData, TheSpreadsheetExportPagesSayWhatTheExportDoes)
{
    const struct {
        const char* Page;
        const char* Says;
    } says[] = {
        {"380.html", "A file dialog then asks where to save it, offering \"Input.xlsx\" in the model's folder; the "
                     "program writes the workbook to the file you name, as an .xlsx file, and Cancel writes nothing."},
        {"390.html", "offering \"Loads.xlsx\" in the model's folder"},
        {"400.html", "offering \"Results.xlsx\" in the model's folder"},
        {"380.html", "The workbook holds the general information, the section geometry and the unit weight of the "
                     "concrete, the lift joint materials, the lift joints with their pre-existing cracks, the "
                     "reservoir (water levels, ice and silt) and the way uplift is taken, and, where the model has "
                     "them, the "
                     "concentrated masses, the drains, the drain efficiency computed for each joint, the "
                     "post-tensioning cables, the applied forces, the seismic data of the pseudo-static and of the "
                     "simplified pseudo-dynamic methods, and the cracking options. It holds no load combinations"},
        {"400.html", "The workbook holds the load factors of the five combinations"},
        {"630.html", "Press <b>Return to Dorvane</b> to close it"},
        {"630.html", "On a desktop with no program for spreadsheets this window does not show"},
    };
    for (const auto& s : says)
        EXPECT_NE(RunningText(s.Page).find(s.Says), std::string::npos) << s.Page << ": " << s.Says;
    for (const char* page : {"380.html", "390.html", "400.html"}) {
        const std::string text = RunningText(page);
        for (const char* said :
             {"When the desktop has a program for spreadsheets, the workbook opens in it and the small window \"Return "
              "to Dorvane\" stays on top until you press its button",
              "When the desktop has none, a message says where the workbook was written, and nothing stays on top.",
              "The workbook is saved as soon as it is written"})
            EXPECT_NE(text.find(said), std::string::npos) << page << ": " << said;
    }
    // Said of the workbook once written, or of a workbook held by the spreadsheet program, none of
    // these is true.
    for (const char* page : {"380.html", "390.html", "400.html", "630.html"}) {
        const std::string text = RunningText(page);
        for (const char* untrue : {"name of your own", "belongs to the spreadsheet program", "hands it to",
                                   "Close OLE connection", "load combinations into"})
            EXPECT_EQ(text.find(untrue), std::string::npos) << page << ": " << untrue;
    }
}

// The Monte-Carlo output files named without a folder go where the program writes them.
TEST(ProgramData, TheStudyOutputPagesSayWhereANameWithoutAFolderIsWritten)
{
    for (const char* page : {"840.html", "860.html"})
        EXPECT_NE(RunningText(page).find("File names without a folder are written in the model's folder: the folder "
                                         "of its file, or, for a model not saved yet, the folder the file dialogs "
                                         "were in when it was made."),
                  std::string::npos)
            << page;
}

// Every column of a help page's table says something in some row: a column left empty
// shows as a narrow blank strip between the others.
TEST(ProgramData, HelpTablesHaveNoEmptyColumn)
{
    const std::regex table("<table>([\\s\\S]*?)</table>"), row("<tr[^>]*>([\\s\\S]*?)</tr>"),
        cell("<t[hd][^>]*>([\\s\\S]*?)</t[hd]>");
    for (const std::string& page : AllPages()) {
        const std::string html = FileText(DataDir + "help/dorvane/" + page);
        for (std::sregex_iterator t(html.begin(), html.end(), table), end; t != end; ++t) {
            const std::string rows = (*t)[1].str();
            std::vector<bool> filled;
            for (std::sregex_iterator r(rows.begin(), rows.end(), row); r != end; ++r) {
                const std::string cells = (*r)[1].str();
                size_t column = 0;
                for (std::sregex_iterator c(cells.begin(), cells.end(), cell); c != end; ++c, ++column) {
                    if (filled.size() <= column) filled.push_back(false);
                    if (!(*c)[1].str().empty()) filled[column] = true;
                }
            }
            for (size_t column = 0; column < filled.size(); ++column)
                EXPECT_TRUE(filled[column]) << page << ", column " << column + 1;
        }
    }
}

// The pictures by the names the windows load them; the class is chosen by extension and the
// file read by its content, as the program does.
TEST(ProgramData, EveryPictureTheWindowsLoadReads)
{
    InitQtGraphics();
    const struct {
        const char* Name;
        Integer Width, Height;  // 0: any size
    } pictures[] = {
        {"Big sky.bmp", 0, 0},                 {"Concrete.bmp", 64, 64},         {"Texture fondation.bmp", 64, 64},
        {"DimAeqB.bmp", 0, 0},                 {"DimBgtA.bmp", 0, 0},            {"DimAgtB.bmp", 0, 0},
        {"Joint angle sign.bmp", 0, 0},        {"Roc passive strength.wmf", 0, 0}, {"OverTopping.bmp", 0, 0},
        {"No Drain.wmf", 0, 0},                {"Alternatives CDSA.bmp", 0, 0},  {"Alternatives USACE.bmp", 0, 0},
        {"Alternatives USBR.bmp", 0, 0},       {"Posttension.bmp", 0, 0},        {"Drain5.bmp", 0, 0},
        {"Drain1.bmp", 0, 0},                  {"Drain2.bmp", 0, 0},             {"Drain3.bmp", 0, 0},
    };
    for (const auto& p : pictures) {
        TPicture picture;
        ASSERT_NO_THROW(picture.LoadFromFile(NativePath(String(DataDir) + "images\\" + p.Name))) << p.Name;
        EXPECT_GT(picture.Width(), 16) << p.Name;
        EXPECT_GT(picture.Height(), 16) << p.Name;
        if (p.Width) {
            EXPECT_EQ(picture.Width(), p.Width) << p.Name;
            EXPECT_EQ(picture.Height(), p.Height) << p.Name;
        }
    }
}

// The incremental-load output options window opens the manual at page 62: its chapter starts
// there; the first chapter follows the title page and the contents.
TEST(ProgramData, ManualChaptersStartOnTheirPages)
{
    const std::string manual = DataDir + "Doc/Dorvane User Manual.pdf";
    ASSERT_TRUE(FileExists(String(manual)));
    const std::string info = Shell("pdfinfo '" + manual + "'");
    EXPECT_NE(info.find("Title:           Dorvane User Manual"), std::string::npos) << info;
    auto firstLine = [&](int page) {
        const std::string text =
            Shell("pdftotext -f " + std::to_string(page) + " -l " + std::to_string(page) + " '" + manual + "' -");
        return text.substr(0, text.find('\n'));
    };
    EXPECT_EQ(firstLine(1), "Dorvane");
    EXPECT_EQ(firstLine(2), "Contents");
    EXPECT_EQ(firstLine(3), "Dorvane: the main window and the document window");
    EXPECT_EQ(firstLine(62), "Incremental Load Analysis - Output Options");
    EXPECT_EQ(firstLine(61), "This page is left blank for notes.");

    // Every entry of the contents names the page on which its chapter starts.
    const std::string contents = Shell("pdftotext -layout -f 2 -l 2 '" + manual + "' -");
    const std::regex entry("^ +(.+?) {2,}([0-9]+)$");
    int entries = 0;
    std::istringstream lines(contents);
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        if (!std::regex_match(line, m, entry)) continue;
        ++entries;
        EXPECT_EQ(firstLine(std::stoi(m[2])), m[1].str()) << line;
    }
    // with units, load cases and the sample
    EXPECT_EQ(entries, int(std::size(HelpPages)) + 3 + int(std::size(MethodPages)));
}

// The manual's figures keep their pixels: every picture goes into it lossless, none as a JPEG,
// whose colours and lines are blurred.
TEST(ProgramData, TheManualsFiguresKeepTheirPixels)
{
    const std::string manual = DataDir + "Doc/Dorvane User Manual.pdf";
    std::istringstream lines(Shell("pdfimages -list '" + manual + "'"));
    int figures = 0;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string page, number, type, width, height, colour, components, bits, encoding;
        if (!(fields >> page >> number >> type >> width >> height >> colour >> components >> bits >> encoding) || type != "image")
            continue;
        ++figures;
        EXPECT_EQ(encoding, "image") << line;
    }
    EXPECT_GT(figures, 0);
}

}  // namespace

// The lift-joint angle picture: each sign, "angle > 0" in red and "angle < 0" in blue, stands
// apart from its line: the pixels of each colour are the line with its arc, and the seven
// letters and signs of the text, each on its own (8-connected).
TEST(ProgramData, TheJointAngleSignsStandOffTheirLines)
{
    InitQtGraphics();
    TBitmap picture;
    picture.LoadFromFile(NativePath(String(DataDir) + "images\\Joint angle sign.bmp"));
    const Integer w = picture.Width(), h = picture.Height();
    for (TColor color : {TColor(210), TColor(30 | (90 << 8) | (200 << 16))}) {
        std::vector<bool> seen(static_cast<size_t>(w) * h, false);
        const auto inColor = [&](Integer x, Integer y) {
            return x >= 0 && y >= 0 && x < w && y < h && ColorToRGB(picture.Canvas().Pixel(x, y)) == color;
        };
        int parts = 0;
        for (Integer y = 0; y < h; ++y)
            for (Integer x = 0; x < w; ++x) {
                if (!inColor(x, y) || seen[static_cast<size_t>(y) * w + x]) continue;
                ++parts;
                std::vector<TPoint> stack{{x, y}};
                seen[static_cast<size_t>(y) * w + x] = true;
                while (!stack.empty()) {
                    const TPoint p = stack.back();
                    stack.pop_back();
                    for (Integer dy = -1; dy <= 1; ++dy)
                        for (Integer dx = -1; dx <= 1; ++dx)
                            if (inColor(p.X + dx, p.Y + dy) && !seen[static_cast<size_t>(p.Y + dy) * w + p.X + dx]) {
                                seen[static_cast<size_t>(p.Y + dy) * w + p.X + dx] = true;
                                stack.push_back({p.X + dx, p.Y + dy});
                            }
                }
            }
        EXPECT_EQ(parts, 1 + 7) << std::hex << color;
    }
}
