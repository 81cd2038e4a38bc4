// The attachment store on every engine: stored form, card-picture lookup over the two tables,
// copying, renaming and deleting with the record, damaged blobs, thumbnails and name escaping.
#include "EmpresaProva.h"
#include "Z72.Correu.Annexos.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

using empresaprova::EmpresaProva;

namespace {

// PNG loses nothing, so a pixel read back from the store can be compared for the exact colour.
QByteArray Png(int w, int h, const QColor& c)
{
    QImage i(w, h, QImage::Format_RGB32);
    i.fill(c);
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    i.save(&buf, "PNG");
    return b;
}

// Runs each test on a company database and the shared one: KDANX rows live in the first, ANEXOS
// rows in the second. The helpers fix X_TABLA to KDART, so a test tells its records apart by code
// alone.
class Annexos : public EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        // The shared connection is opened after the base set-up and before Comu is used. Its table
        // is then emptied, so that the counts and lookups start with no shared rows.
        ASSERT_TRUE(context.ObraBDTextesiAnnexes());
        Comu().ExecSQL(QStringLiteral("DELETE FROM ANEXOS"));
    }
    dal::Connection& Comu() { return context.ConnexioTextesiAnnexes(); }
    // The table name alone decides the connection; any name other than ANEXOS goes to the company
    // database.
    dal::Connection& Taula(const QString& t) { return t == QLatin1String("ANEXOS") ? Comu() : Empresa(); }
    // The failure check is a fatal assertion, which needs a void function and leaves only this
    // helper, not the test that called it.
    void Afegeix(const QString& taula, const QString& codi, const QString& nom, const QString& marca,
                 const QByteArray& dades, const QString& ext = QStringLiteral("png"))
    {
        QString error;
        ASSERT_TRUE(InsereixAnnex(Taula(taula), taula, QStringLiteral("KDART"), codi, dades,
                                  QDateTime::currentDateTime(), marca, ext, nom, &error))
            << error.toStdString();
    }
    // Returns -1 when the query fails, so a broken query cannot pass for a count of 0.
    int Compta(const QString& taula, const QString& codi)
    {
        dal::Query q(Taula(taula), QStringLiteral("SELECT COUNT(*) FROM ") + taula +
                                       QStringLiteral(" WHERE X_TABLA='KDART' AND X_CODIGO=:C"));
        q.SetParam(QStringLiteral("C"), codi);
        return q.Open() && !q.Eof() ? q.Value(0).toInt() : -1;
    }
    // Gives the stored bytes as they are, still compressed. A missing row and a failed query both
    // give an empty array.
    QByteArray Blob(const QString& taula, const QString& codi, const QString& nom)
    {
        dal::Query q(Taula(taula), QStringLiteral("SELECT X_ANEXO FROM ") + taula +
                                       QStringLiteral(" WHERE X_TABLA='KDART' AND X_CODIGO=:C AND X_NOMBRE=:N"));
        q.SetParam(QStringLiteral("C"), codi);
        q.SetParam(QStringLiteral("N"), nom);
        return q.Open() && !q.Eof() ? q.Value(0).toByteArray() : QByteArray();
    }
};

TEST_P(Annexos, CardPictureLookupOverTheTwoTables)
{
    // Mark S is a card picture and mark C a fixed colour, which has no data: its name holds
    // background and text colour, split by a bar. An empty mark is a plain attachment.
    const QColor vermell(200, 0, 0), blau(0, 0, 200);
    // A1: card pictures in both tables; the company one wins.
    Afegeix("KDANX", "A1", "EMPRESA", "S", Png(8, 8, vermell));
    Afegeix("ANEXOS", "A1", "COMUNA", "S", Png(8, 8, blau));
    // A2: a company fixed colour hides the shared picture.
    Afegeix("KDANX", "A2", "$00FFFFFF|$000000FF", "C", QByteArray(), QString());
    Afegeix("ANEXOS", "A2", "COMUNA", "S", Png(8, 8, blau));
    // A3: only unmarked attachments. A4: only a shared card picture. A5: a fixed colour that does not convert.
    Afegeix("KDANX", "A3", "FACTURA", "", "%PDF-1.4", "pdf");
    Afegeix("ANEXOS", "A4", "COMUNA", "S", Png(8, 8, blau));
    Afegeix("KDANX", "A5", "verd|", "C", QByteArray(), QString());

    // resultat is 1 for a picture of the company table, 2 for a shared one and 0 for none. annexes
    // is expected true only for A3, which has attachments but neither picture nor colour. A colour
    // left as {} is an invalid QColor and must come back invalid.
    struct Cas {
        const char* codi;
        bool ambImatge;
        int resultat;
        bool annexes;
        QColor pixel, fons, text;
    } casos[] = {
        {"A1", true, 1, false, vermell, {}, {}},
        {"A1", false, 1, false, {}, {}, {}},
        {"A2", true, 0, false, {}, QColor(Qt::white), QColor(Qt::red)},
        {"A3", true, 0, true, {}, {}, {}},
        {"A3", false, 0, true, {}, {}, {}},  // no card picture: "none", also without a picture asked
        {"A4", true, 2, false, blau, {}, {}},
        {"A5", true, 0, false, {}, QColor(Qt::white), QColor(Qt::black)},
        {"ZZ", false, 0, false, {}, {}, {}},
        {"  ", true, 0, false, {}, {}, {}},
    };
    for (const Cas& c : casos) {
        QImage imatge;
        // Starts as true, so the rows that expect false prove that the lookup writes it.
        bool annexes = true;
        QColor fons, text;
        // A null image pointer asks for the result without the picture; the other outputs must be
        // the same either way.
        const int r = BuscaAnnexFitxa(context, "KDART", c.codi, c.ambImatge ? &imatge : nullptr, annexes, fons, text, 0);
        const std::string on = std::string(c.codi) + (c.ambImatge ? " with picture" : " without picture");
        EXPECT_EQ(r, c.resultat) << on;
        EXPECT_EQ(annexes, c.annexes) << on;
        EXPECT_EQ(fons, c.fons) << on;
        EXPECT_EQ(text, c.text) << on;
        if (c.pixel.isValid())
            EXPECT_EQ(imatge.pixelColor(0, 0), c.pixel) << on;
        else
            EXPECT_TRUE(imatge.isNull()) << on;
    }
    // The modes: shared only, company only.
    bool annexes = false;
    QColor f, t;
    // The last argument narrows the search: 1 skips the company picture of A1 and finds the shared
    // one, 2 leaves A4 with nothing, since its picture is shared.
    EXPECT_EQ(BuscaAnnexFitxa(context, "KDART", "A1", nullptr, annexes, f, t, 1), 2);
    EXPECT_EQ(BuscaAnnexFitxa(context, "KDART", "A4", nullptr, annexes, f, t, 2), 0);
}

TEST_P(Annexos, StoredAsAZlibStreamAndExtractedWhole)
{
    // The pattern runs through the values 0 to 250, so the data has zero bytes and bytes above
    // 127; code that treats it as text would cut or change it.
    QByteArray fitxer;
    for (int i = 0; i < 50000; ++i)
        fitxer.append(char(i * 7 % 251));
    Afegeix("KDANX", "A1", "DADES", "", fitxer, "bin");
    Afegeix("ANEXOS", "A1", "DADES", "", fitxer, "bin");
    for (const char* taula : {"KDANX", "ANEXOS"}) {
        // What the database holds is a standard zlib stream of the file.
        QProcess p;
        // An outside program does the unpacking, so the stored form is checked apart from the code
        // that wrote it. A length put in front of the stream, as qCompress does, would fail here.
        p.start(QStringLiteral("zlib-flate"), {QStringLiteral("-uncompress")});
        ASSERT_TRUE(p.waitForStarted());
        p.write(Blob(taula, "A1", "DADES"));
        // The tool reads to the end of its input; without this it would go on waiting and the wait
        // below would time out.
        p.closeWriteChannel();
        ASSERT_TRUE(p.waitForFinished());
        EXPECT_EQ(p.readAllStandardOutput(), fitxer) << taula;
        QByteArray llegit;
        QBuffer desti(&llegit);
        desti.open(QIODevice::WriteOnly);
        QString error;
        EXPECT_TRUE(ExtreuAnnex(Taula(taula), taula, "KDART", desti, "DADES", "A1", &error)) << error.toStdString();
        EXPECT_EQ(llegit, fitxer) << taula;
    }
    // An empty file is an attachment too.
    Afegeix("KDANX", "A1", "BUIT", "", QByteArray(), "txt");
    QByteArray buit("x");
    QBuffer d(&buit);
    d.open(QIODevice::WriteOnly);
    EXPECT_TRUE(ExtreuAnnex(Empresa(), "KDANX", "KDART", d, "BUIT", "A1"));
}

TEST_P(Annexos, FailuresAreReportedAndNothingIsStoredHalf)
{
    Afegeix("KDANX", "A1", "FOTO", "S", Png(8, 8, Qt::green));
    // The same name again: false, told as a duplicate.
    QString error;
    // The two failures after this share the flag. The first must set it to true and the second
    // must set it back to false, because it is not cleared in between.
    bool duplicat = false;
    EXPECT_FALSE(InsereixAnnex(Empresa(), "KDANX", "KDART", "A1", "x", QDateTime::currentDateTime(), "", "png", "FOTO",
                               &error, &duplicat));
    EXPECT_TRUE(duplicat);
    EXPECT_FALSE(error.isEmpty());
    // Any other failed post is false as well, with its reason, and not a duplicate.
    dal::Connection tancada;
    // A connection that was never opened makes the insert fail for a reason other than a repeated
    // name.
    error.clear();
    EXPECT_FALSE(InsereixAnnex(tancada, "KDANX", "KDART", "A1", "x", QDateTime::currentDateTime(), "", "png", "ALTRE",
                               &error, &duplicat));
    EXPECT_FALSE(duplicat);
    EXPECT_FALSE(error.isEmpty());
    // Only the two attachment tables are written.
    EXPECT_FALSE(InsereixAnnex(Empresa(), "KDART", "KDART", "A1", "x", QDateTime::currentDateTime(), "", "png", "X", &error));
    EXPECT_EQ(Compta("KDANX", "A1"), 1);

    // A blob cut short is damaged: nothing is extracted and the card picture is not shown.
    const QByteArray sencer = Blob("KDANX", "A1", "FOTO");
    // A zlib stream ends in a checksum of four bytes, so cutting six removes all of it and the
    // last two bytes before it.
    Executa("UPDATE KDANX SET X_ANEXO=:X WHERE X_CODIGO='A1'", {{"X", sencer.left(sencer.size() - 6)}});
    QByteArray llegit;
    QBuffer desti(&llegit);
    desti.open(QIODevice::WriteOnly);
    error.clear();
    EXPECT_FALSE(ExtreuAnnex(Empresa(), "KDANX", "KDART", desti, "FOTO", "A1", &error));
    // Damage must be noticed before anything reaches the target, so no partial file is left there.
    EXPECT_TRUE(llegit.isEmpty());
    EXPECT_FALSE(error.isEmpty());
    // Result 0 alone would look like a record without a picture; the error text is what tells the
    // damage apart.
    const tZ72AnnexFitxa a = LlegeixAnnexFitxa(context, "KDART", "A1", 0, true);
    EXPECT_EQ(a.Resultat, 0);
    EXPECT_FALSE(a.Error.isEmpty());
    // A missing attachment is an error too.
    EXPECT_FALSE(ExtreuAnnex(Empresa(), "KDANX", "KDART", desti, "NO", "A1", &error));
}

TEST_P(Annexos, CopyRenameAndDeleteWithTheRecord)
{
    // One row in each table, so every step below can show how the company row and the shared row
    // are treated differently.
    Afegeix("KDANX", "A1", "EMPRESA", "S", Png(8, 8, Qt::red));
    Afegeix("ANEXOS", "A1", "COMUNA", "", Png(8, 8, Qt::blue));
    QString error;
    ASSERT_TRUE(CopiaAnnexes(context, "KDART", "A1", "B1", &error)) << error.toStdString();
    EXPECT_EQ(Compta("KDANX", "A1"), 1);
    EXPECT_EQ(Compta("KDANX", "B1"), 1);
    EXPECT_EQ(Compta("ANEXOS", "B1"), 1);
    // Renaming moves the company rows and copies the shared ones.
    ASSERT_TRUE(ReanomenaAnnexes(context, "KDART", "A1", "C1", &error)) << error.toStdString();
    EXPECT_EQ(Compta("KDANX", "A1"), 0);
    EXPECT_EQ(Compta("KDANX", "C1"), 1);
    EXPECT_EQ(Compta("ANEXOS", "A1"), 1);
    EXPECT_EQ(Compta("ANEXOS", "C1"), 1);
    // A copy onto a code that has them already fails, and says so.
    error.clear();
    // B1 has rows in both tables from the first copy, so both copies clash. The error has to name
    // both tables, which means a failure in one does not hide the other.
    EXPECT_FALSE(CopiaAnnexes(context, "KDART", "C1", "B1", &error));
    EXPECT_TRUE(error.contains("KDANX")) << error.toStdString();
    EXPECT_TRUE(error.contains("ANEXOS")) << error.toStdString();
    // Deleting the record removes its company rows and keeps the shared ones.
    ASSERT_TRUE(EsborraAnnexes(context, "KDART", "C1", false, false, QString(), &error));
    EXPECT_EQ(Compta("KDANX", "C1"), 0);
    EXPECT_EQ(Compta("ANEXOS", "C1"), 1);
    // A fixed colour goes by its mark, whatever the name.
    Afegeix("ANEXOS", "C1", "$00FFFFFF|$00000000", "C", QByteArray(), QString());
    // ANEXOS holds two rows for C1 here, the copied COMUNA and the colour. The name "otro" matches
    // neither, yet one row goes.
    ASSERT_TRUE(EsborraAnnexes(context, "KDART", "C1", true, true, "otro", &error));
    EXPECT_EQ(Compta("ANEXOS", "C1"), 1);
}

EMPRESA_PROVA_MOTORS(Annexos);

TEST(AnnexosSenseBase, NamesColoursAndExtensions)
{
    // A special character becomes $ and a letter, or $X and its hex code: the bar, 0x7c, gives
    // $X7c. The $ itself is encoded too, so it cannot be taken for the start of a code. The dot of
    // x.jpg stays, but those of ".." do not.
    const std::pair<const char*, const char*> noms[] = {
        {"a b/c$", "a$Nb$Ec$A"}, {"KDART*?:", "KDART$B$C$I"}, {"..", "$P$P"}, {"x.jpg", "x.jpg"}, {"a|b", "a$X7cb"}};
    for (const auto& [nom, codificat] : noms)
        EXPECT_EQ(CodificaNomFitxer(QString::fromUtf8(nom)), QString::fromUtf8(codificat)) << nom;
    // Adding the extension before or after encoding gives the same name; the thumbnail code below
    // adds it after.
    EXPECT_EQ(CodificaNomFitxer(QStringLiteral("a b")) + ".jpg", CodificaNomFitxer(QStringLiteral("a b.jpg")));

    // The text holds blue, green and red in that order, with red in the lowest byte: red FF, green
    // 80, blue 00 is written 0080ff.
    EXPECT_EQ(TextColorFixe(QColor(0xFF, 0x80, 0x00)), "$000080ff");
    EXPECT_EQ(ColorFixeDeText("$000080ff", Qt::white), QColor(0xFF, 0x80, 0x00));
    EXPECT_EQ(ColorFixeDeText("clRed", Qt::white), QColor(Qt::red));
    // Text that is neither a hex value nor a known colour name gives the default passed in.
    EXPECT_EQ(ColorFixeDeText("res", Qt::white), QColor(Qt::white));

    for (const char* e : {"png", "JPG", "jpeg", "bmp", "gif", "tiff"})
        EXPECT_TRUE(fEsImatge(e)) << e;
    for (const char* e : {"pdf", "", "exe"})
        EXPECT_FALSE(fEsImatge(e)) << e;
    for (const char* e : {"pdf", "PNG", "docx", "xlsx", "txt"})
        EXPECT_TRUE(fEsObrible(e)) << e;
    for (const char* e : {"sh", "exe", "desktop", "bat", "py", "", "jar", "appimage"})
        EXPECT_FALSE(fEsObrible(e)) << e;

    QByteArray dades;
    QString error;
    // Empty input is not an empty file: even a file of no bytes is stored as a stream with a
    // header.
    EXPECT_FALSE(DescomprimeixAnnex(QByteArray(), dades, &error));
    EXPECT_FALSE(DescomprimeixAnnex("no es zlib", dades, &error));
    const QByteArray z = ComprimeixAnnex("hola");
    EXPECT_FALSE(DescomprimeixAnnex(z + "sobra", dades, &error));  // bytes after the stream: not one whole file
    EXPECT_TRUE(DescomprimeixAnnex(z, dades, &error));
    EXPECT_EQ(dades, "hola");
}

TEST(AnnexosSenseBase, Thumbnails)
{
    // The sides are one less than the scaled size. 400x200 at half size is 200x100, given as
    // 199x99, and half of 100-199 cut to a whole number gives Left -49, so the sides are cropped.
    // A tall 200x400 is not cropped: it fits as 49x99 with 25 at the left.
    struct Cas {
        int W, H, w0, h0;
        tZ72GeometriaMiniatura g;
    } casos[] = {
        {100, 100, 400, 200, {-49, 0, 199, 99}},
        {100, 100, 200, 400, {25, 0, 49, 99}},
        {100, 100, 100, 100, {0, 0, 99, 99}},
        {60, 40, 30, 30, {0, -9, 59, 59}},
    };
    for (const Cas& c : casos) {
        const tZ72GeometriaMiniatura g = CalculaMiniatura(c.W, c.H, c.w0, c.h0);
        EXPECT_EQ(std::tuple(g.Left, g.Top, g.Width, g.Height), std::tuple(c.g.Left, c.g.Top, c.g.Width, c.g.Height))
            << c.w0 << "x" << c.h0 << " in " << c.W << "x" << c.H;
    }

    testsupport::TempInstallRoot root;
    // The file name holds the thumbnail size and then the encoded table and code. It has no
    // extension, since CreaMiniaturaImatge picks .jpg or .bmp itself.
    const QString base = QDir(DirectoriCacheAnnexos()).filePath("Cache100x100." + CodificaNomFitxer("KDARTa b"));
    QImage gran(400, 200, QImage::Format_RGB32);
    gran.fill(Qt::red);
    ASSERT_TRUE(CreaMiniaturaImatge(gran, base, 100, 100));
    EXPECT_EQ(QImage(base + ".jpg").size(), QSize(100, 100));
    QImage petita(3, 3, QImage::Format_RGB32);
    petita.fill(Qt::blue);
    petita.setPixelColor(0, 1, Qt::yellow);
    ASSERT_TRUE(CreaMiniaturaImatge(petita, base, 100, 100));
    // The new thumbnail is a .bmp, so the .jpg of the same record must go, or an outdated picture
    // would stay beside it.
    EXPECT_FALSE(QFile::exists(base + ".jpg"));
    const QImage bmp(base + ".bmp");
    // The 3x3 picture ends as 1x2: the top two pixels of its first column, blue and then yellow.
    // BMP keeps colours exactly, so they can be compared.
    EXPECT_EQ(bmp.size(), QSize(1, 2));
    EXPECT_EQ(bmp.pixelColor(0, 0), QColor(Qt::blue));
    EXPECT_EQ(bmp.pixelColor(0, 1), QColor(Qt::yellow));
    // The record's thumbnails go; another record's whose key only starts the same stay.
    const QString altre = QDir(DirectoriCacheAnnexos()).filePath("Cache100x100." + CodificaNomFitxer("KDARTa b2"));
    ASSERT_TRUE(CreaMiniaturaImatge(gran, altre, 100, 100));
    // The encoded key of "a b" is also the start of the one of "a b2", so a match on the beginning
    // of the name alone would delete too much.
    EsborraCacheRegistre("KDARTa b");
    EXPECT_FALSE(QFile::exists(base + ".bmp"));
    EXPECT_TRUE(QFile::exists(altre + ".jpg"));
    EsborraCACHES();
    EXPECT_FALSE(QFile::exists(altre + ".jpg"));
}

}  // namespace
