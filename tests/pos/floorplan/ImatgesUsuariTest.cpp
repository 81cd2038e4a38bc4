// The user's own floor-plan pictures in the company's attachments: the stored stream is a plain
// zlib stream of the file (read back by zlib-flate and identified by file), slots are rewritten in
// place, a failed write is reported and changes nothing, and damaged or oversized streams are
// refused instead of decoded.
#include "EmpresaProva.h"
#include "VQ.Taules.ImatgesUsuari.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QProcess>

namespace {

class ImatgesUsuari : public empresaprova::EmpresaProva {};

QByteArray Png(int w, int h, QColor c)
{
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(c);
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    img.save(&b, "PNG");
    return bytes;
}

QByteArray Blob(dal::Connection& c, const QString& taula, const QString& codi)
{
    dal::Query q(c, QStringLiteral("SELECT X_ANEXO FROM KDANX WHERE X_TABLA=:t AND X_CODIGO=:c"));
    q.SetParam(QStringLiteral("t"), taula);
    q.SetParam(QStringLiteral("c"), codi);
    if (!q.Open() || q.Eof())
        return {};
    return q.Value(0).toByteArray();
}

}  // namespace

TEST(ImatgesUsuariNumeros, NumbersMapToTablesAndThreeDigitSlots)
{
    struct Cas {
        int numero;
        const char* taula;
        int slot;
    } casos[] = {{159, "", -1}, {160, "TPT_O", 0}, {199, "TPT_O", 39}, {200, "", -1},
                 {259, "", -1}, {260, "TPT_P", 0}, {299, "TPT_P", 39}, {300, "", -1}};
    for (const Cas& c : casos) {
        EXPECT_EQ(TaulaImatgeUsuari(c.numero), QString::fromLatin1(c.taula)) << c.numero;
        EXPECT_EQ(SlotImatgeUsuari(c.numero), c.slot) << c.numero;
    }
    EXPECT_EQ(CodiSlotImatgeUsuari(7), QStringLiteral("007"));
    EXPECT_EQ(CodiSlotImatgeUsuari(39), QStringLiteral("039"));
}

TEST(ImatgesUsuariNumeros, DamagedTruncatedOrOversizedStreamsAreRefused)
{
    const QByteArray dades = QByteArray(200000, 'x') + "final";
    const QByteArray bo = ComprimeixZlib(dades);
    ASSERT_FALSE(bo.isEmpty());
    EXPECT_EQ(DescomprimeixZlib(bo, 1 << 20).value_or(QByteArray()), dades);
    struct Cas {
        const char* nom;
        QByteArray stream;
        qsizetype maxim;
    } casos[] = {
        {"truncated", bo.left(bo.size() / 2), 1 << 20},
        {"missing its last byte", bo.chopped(1), 1 << 20},
        {"bytes after the end", bo + "xyz", 1 << 20},
        {"not a zlib stream", QByteArray("\x89PNG\r\n\x1a\n......"), 1 << 20},
        {"empty", QByteArray(), 1 << 20},
        {"inflates beyond the limit", bo, 100000},
    };
    for (const Cas& c : casos) {
        QString error;
        EXPECT_FALSE(DescomprimeixZlib(c.stream, c.maxim, &error).has_value()) << c.nom;
        EXPECT_FALSE(error.isEmpty()) << c.nom;
    }
    // Bytes that are not a picture do not decode.
    QString error;
    EXPECT_TRUE(DescodificaImatgeUsuari("not a picture", &error).isNull());
}

TEST_P(ImatgesUsuari, AStoredPictureIsAZlibStreamOfTheFile)
{
    const QByteArray png = Png(40, 30, Qt::red);
    QString error;
    ASSERT_TRUE(GravaImatgeUsuari(Empresa(), QStringLiteral("TPT_O"), 5, png, QStringLiteral("PNG"), &error))
        << error.toStdString();
    EXPECT_EQ(Valor(QStringLiteral("SELECT X_EXTENSION FROM KDANX WHERE X_TABLA='TPT_O' AND X_CODIGO='005'"))
                  .toString()
                  .trimmed(),
              QStringLiteral("png"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT X_AFICHA FROM KDANX WHERE X_TABLA='TPT_O' AND X_CODIGO='005'")).toString(),
              QStringLiteral("S"));
    // Outside tools read the stored stream: zlib-flate inflates it to the file, file names it.
    const QByteArray blob = Blob(Empresa(), QStringLiteral("TPT_O"), QStringLiteral("005"));
    ASSERT_FALSE(blob.isEmpty());
    QProcess flate;
    flate.start(QStringLiteral("zlib-flate"), {QStringLiteral("-uncompress")});
    ASSERT_TRUE(flate.waitForStarted());
    flate.write(blob);
    flate.closeWriteChannel();
    ASSERT_TRUE(flate.waitForFinished());
    const QByteArray inflat = flate.readAllStandardOutput();
    EXPECT_EQ(inflat, png);
    const QString cami = root.file(QStringLiteral("imatge.bin"));
    QFile f(cami);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(inflat);
    f.close();
    QProcess file;
    file.start(QStringLiteral("file"), {QStringLiteral("-b"), cami});
    ASSERT_TRUE(file.waitForFinished());
    EXPECT_TRUE(file.readAllStandardOutput().startsWith("PNG image data, 40 x 30")) << "file";
    // And the program reads it back as the picture of number 165.
    const QImage img = ImatgeUsuari(Empresa(), 165);
    ASSERT_FALSE(img.isNull());
    EXPECT_EQ(img.size(), QSize(40, 30));
    EXPECT_TRUE(ImatgeUsuari(Empresa(), 265).isNull());
}

TEST_P(ImatgesUsuari, SlotsAreRewrittenInPlaceCountedAndDeleted)
{
    EXPECT_EQ(NombreSlotsImatgesUsuari(Empresa(), QStringLiteral("TPT_P")), 0);
    ASSERT_TRUE(GravaImatgeUsuari(Empresa(), QStringLiteral("TPT_P"), 2, Png(8, 8, Qt::blue), QStringLiteral("png")));
    ASSERT_TRUE(GravaImatgeUsuari(Empresa(), QStringLiteral("TPT_P"), 2, Png(9, 9, Qt::green), QStringLiteral("png")));
    ASSERT_TRUE(GravaImatgeUsuari(Empresa(), QStringLiteral("TPT_O"), 11, Png(4, 4, Qt::green), QStringLiteral("png")));
    // Another table's row of the attachments, whose code is not a slot, counts for nothing.
    Executa(QStringLiteral("INSERT INTO KDANX (X_TABLA,X_CODIGO,X_NOMBRE,X_EXTENSION,X_AFICHA) "
                           "VALUES ('TPT_P','ABC','','png','S')"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM KDANX WHERE X_TABLA='TPT_P' AND X_CODIGO='002'")).toInt(), 1);
    EXPECT_EQ(ImatgeUsuari(Empresa(), 262).size(), QSize(9, 9));
    EXPECT_EQ(NombreSlotsImatgesUsuari(Empresa(), QStringLiteral("TPT_P")), 3);
    EXPECT_EQ(NombreSlotsImatgesUsuari(Empresa(), QStringLiteral("TPT_O")), 12);
    ASSERT_TRUE(EsborraImatgeUsuari(Empresa(), QStringLiteral("TPT_P"), 2));
    EXPECT_FALSE(LlegeixImatgeUsuari(Empresa(), QStringLiteral("TPT_P"), 2).Existeix);
    EXPECT_EQ(NombreSlotsImatgesUsuari(Empresa(), QStringLiteral("TPT_P")), 0);
    EXPECT_FALSE(GravaImatgeUsuari(Empresa(), QStringLiteral("TPT_P"), 40, Png(4, 4, Qt::red), QStringLiteral("png")));
}

TEST_P(ImatgesUsuari, AWriteThatFailsIsReportedAndKeepsTheOldPicture)
{
    ASSERT_TRUE(GravaImatgeUsuari(Empresa(), QStringLiteral("TPT_O"), 1, Png(6, 6, Qt::red), QStringLiteral("png")));
    // The engine refuses the new row after the old one was deleted in the same transaction.
    Executa(QStringLiteral("ALTER TABLE KDANX ADD CONSTRAINT PROVA_EXT CHECK (X_EXTENSION <> 'bad')"));
    QString error;
    EXPECT_FALSE(GravaImatgeUsuari(Empresa(), QStringLiteral("TPT_O"), 1, Png(7, 7, Qt::blue), QStringLiteral("bad"),
                                   &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(ImatgeUsuari(Empresa(), 161).size(), QSize(6, 6));
    // A stored stream that does not inflate completely is an error, not a picture.
    Executa(QStringLiteral("UPDATE KDANX SET X_ANEXO=:a WHERE X_TABLA='TPT_O' AND X_CODIGO='001'"),
            {{QStringLiteral("a"), ComprimeixZlib(Png(6, 6, Qt::red)).chopped(3)}});
    const tVQImatgeUsuariLlegida llegida = LlegeixImatgeUsuari(Empresa(), QStringLiteral("TPT_O"), 1);
    EXPECT_TRUE(llegida.Existeix);
    EXPECT_FALSE(llegida.Error.isEmpty());
    EXPECT_TRUE(ImatgeUsuari(Empresa(), 161, &error).isNull());
}

EMPRESA_PROVA_MOTORS(ImatgesUsuari);
