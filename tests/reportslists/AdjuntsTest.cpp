// The attachment functions of the report preview: the name shown in a line, an attachment taken out of a
// stored message, and centimetres as screen pixels.
#include "EmpresaProva.h"
#include "Llistats.Motor.Document.h"
#include "Z72.Core.Data.h"
#include "Z72.LlistesDef.Adjunts.h"
#include "Z72.LlistesDef.Mestres.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryFile>

#include <zip.h>

#include <gtest/gtest.h>

namespace {

using empresaprova::EmpresaProva;

TEST(Adjunts, NameOfTheAttachedFileInALine)
{
    struct Cas {
        const char* linia;
        const char* nom;
    } casos[] = {
        {"Mensaje del cliente (Fichero adjunto : factura 12.pdf)", "factura 12.pdf"},
        {"(Fitxer adjunt : /home/maria/docs/pressupost.odt)", "pressupost.odt"},
        {"(Fitxer adjunt :  C:\\Documentos\\carta.rtf )", "carta.rtf"},
        // Without either marker the line counts from its sixteenth character.
        {"Adjunto (otro) nombre.txt)", "nombre.txt"},
    };
    for (const Cas& c : casos) {
        QString nom;
        ExtreuNomFitxerAdjunt(L(c.linia), nom);
        EXPECT_EQ(nom, L(c.nom)) << c.linia;
    }
}

TEST(Adjunts, CentimetresToScreenPixels)
{
    const QScreen* s = QGuiApplication::primaryScreen();
    ASSERT_NE(s, nullptr);
    const QPoint p = ConverteixTwipsAPixels(2.54, 5.08);
    EXPECT_EQ(p.x(), qRound(s->logicalDotsPerInchX()));
    EXPECT_EQ(p.y(), qRound(2 * s->logicalDotsPerInchY()));
    EXPECT_EQ(ConverteixTwipsAPixels(0, 0), QPoint(0, 0));
}

// A stored message: a zip archive with its attachments and one entry whose name is a path.
QByteArray ArxiuMissatge()
{
    QTemporaryFile f(QDir::tempPath() + L("/adjXXXXXX.zip"));
    EXPECT_TRUE(f.open());
    const QString ruta = f.fileName();
    f.close();
    int err = 0;
    zip_t* z = zip_open(ruta.toLocal8Bit().constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    static const QByteArray a = "contenido del informe", b = "otro", c = "malicioso";
    const std::pair<const char*, const QByteArray*> entrades[] = {{"MENSAJE.TXT", &b},
                                                                  {"ADJ000007#informe.pdf#informe.pdf", &a},
                                                                  {"ADJ000008#otro.txt#otro.txt", &b},
                                                                  {"../../ADJ000009#x#x", &c}};
    for (const auto& [nom, dades] : entrades)
        zip_file_add(z, nom, zip_source_buffer(z, dades->constData(), zip_uint64_t(dades->size()), 0), 0);
    EXPECT_EQ(zip_close(z), 0);
    QFile r(ruta);
    EXPECT_TRUE(r.open(QIODevice::ReadOnly));
    return r.readAll();
}

class AdjuntsMissatge : public EmpresaProva {};

TEST_P(AdjuntsMissatge, TheAttachmentOfAStoredMessageGoesToTheTargetFile)
{
    ASSERT_TRUE(context.ObraBDCorrespondencia());
    dal::Query ins(context.ConnexioCorrespondencia(), L("INSERT INTO SPOOLER (S_ID, S_ESTADO, S_MENSAJE) VALUES (77, 'P', :M)"));
    ins.SetParam(L("M"), ArxiuMissatge());
    ASSERT_TRUE(ins.Exec()) << ins.LastError().message.toStdString();
    tLLDocument doc;
    doc.ThreadZ72Ptr = &context;
    doc.Opcions.fPosaValorOpcio(L("S_ID"), 77);
    const QString desti = QDir(root.path()).filePath(L("sortida.pdf"));
    // Copies are made in the program's private temporary folder.
    const QDir privada(CarpetaTemporalPrivada());
    const int abans = int(privada.entryList({L("Q8TMP*")}, QDir::Files).size());
    ASSERT_TRUE(AfegeixAdjuntsMissatge(&doc, 7, L("informe.pdf"), desti));
    QFile f(desti);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("contenido del informe"));
    f.close();
    // Number 7 never takes number 8's file; a name in the archive never becomes a path.
    EXPECT_FALSE(AfegeixAdjuntsMissatge(&doc, 7, L("otro.txt"), desti + L("2")));
    EXPECT_FALSE(AfegeixAdjuntsMissatge(&doc, 9, L("x"), desti + L("3")));
    EXPECT_FALSE(QFile::exists(desti + L("3")));
    // Without a message number, or for a message that is not there, nothing.
    tLLDocument sense;
    EXPECT_FALSE(AfegeixAdjuntsMissatge(&sense, 7, L("informe.pdf"), desti));
    doc.Opcions.fPosaValorOpcio(L("S_ID"), 78);
    EXPECT_FALSE(AfegeixAdjuntsMissatge(&doc, 7, L("informe.pdf"), desti));
    EXPECT_FALSE(AfegeixAdjuntsMissatge(nullptr, 7, L("informe.pdf"), desti));
    // The temporary copies are gone.
    EXPECT_EQ(int(privada.entryList({L("Q8TMP*")}, QDir::Files).size()), abans);
}

EMPRESA_PROVA_MOTORS(AdjuntsMissatge);

}  // namespace
