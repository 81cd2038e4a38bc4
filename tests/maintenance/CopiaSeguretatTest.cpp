// Backups on every engine: a table's rows written and read back value by value, whole company
// archives read by Info-ZIP, 7-Zip and our reader, deletion of earlier copies, cancel, failures
// and the unattended checks.
#include "EmpresaProva.h"
#include "EstacioProva.h"
#include "ProcesFill.h"
#include "TestSupport.h"
#include "Z72.CopiaSeguretat.Format.h"
#include "Z72.CopiaSeguretat.Zip.h"
#include "Z72.Correu.Marques.h"
#include "Z72.Operacions.CopiaSeguretat2_B.h"
#include "Z72.Util.Money.h"
#include "Z72.Util.Secrets.h"
#include "Z72.Util.TextCatalogue.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using empresaprova::EmpresaProva;
using testsupport::RunProgram;

namespace {

// A password of the installation setting the outside tools are given on their command line.
const QString kClauProva = QStringLiteral("prova=clau,1");

// Sets the password of the installation setting in the install root.
void EscriuClauInstal(const testsupport::TempInstallRoot& root, const QString& clau)
{
    QSettings ini(root.file(QStringLiteral("COPIAS.INI")), QSettings::IniFormat);
    ini.setValue(QStringLiteral("Copias/ClaveArchivo"), clau);
    ini.sync();
}

class CopiaSeguretat : public EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        // The program's texts, as it shows them: the run's messages are filled from them.
        auto textos = std::make_shared<TextCatalogue>();
        ASSERT_TRUE(textos->Load(testsupport::DataFile(QStringLiteral("data/lang/VQLANG01.txt"))));
        SetTextSource(0, textos);
        ASSERT_TRUE(desti.isValid());
        Carpeta = desti.path() + u'/';
        // The installation's archive key, as its supervisor makes it before the first archive
        // without a password.
        QString error;
        ASSERT_TRUE(DesaClauArxiuInstalacio(NovaClauArxiu(), error)) << error.toStdString();
    }
    void TearDown() override
    {
        SetTextSource(0, nullptr);
        EmpresaProva::TearDown();
    }

    void PosaClauInstal(const QString& clau) { EscriuClauInstal(root, clau); }

    void CreaTaulaProva()
    {
        if (EsMySQL())
            Executa(QStringLiteral(
                "CREATE TABLE KDZPRV (R_ID INT NOT NULL AUTO_INCREMENT, T_TEXT VARCHAR(60), "
                "T_OPC VARCHAR(10) NOT NULL DEFAULT 'a,b', N_INT INT, N_NUM DECIMAL(15,4) DEFAULT 0, D_DATA DATE, "
                "D_TS DATETIME, M_MEMO LONGBLOB, PRIMARY KEY (R_ID))"));
        else
            Executa(QStringLiteral(
                "CREATE TABLE KDZPRV (R_ID INTEGER NOT NULL, T_TEXT VARCHAR(60), "
                "T_OPC VARCHAR(10) DEFAULT 'a,b' NOT NULL, N_INT INTEGER, N_NUM NUMERIC(15,4) DEFAULT 0, "
                "D_DATA DATE, D_TS TIMESTAMP, M_MEMO BLOB SUB_TYPE BINARY, PRIMARY KEY (R_ID))"));
    }

    void Insereix(int id, const QVariant& text, const QVariant& enter, const QVariant& num, const QVariant& data,
                  const QVariant& ts, const QVariant& memo)
    {
        Executa(QStringLiteral("INSERT INTO KDZPRV (R_ID, T_TEXT, N_INT, N_NUM, D_DATA, D_TS, M_MEMO) "
                               "VALUES (:I, :T, :N, :M, :D, :S, :B)"),
                {{QStringLiteral("I"), id}, {QStringLiteral("T"), text}, {QStringLiteral("N"), enter},
                 {QStringLiteral("M"), num}, {QStringLiteral("D"), data}, {QStringLiteral("S"), ts},
                 {QStringLiteral("B"), memo}});
    }

    // A run of the backup with these options; the exit code.
    int Copia(tZ72Opcions opcions, bool desatesa = false, std::function<bool(qint64)> progres = {})
    {
        if (!opcions.ExisteixOpcio(QStringLiteral("subdirdestino")))
            opcions.fPosaValorOpcio(QStringLiteral("subdirdestino"), Carpeta);
        tZ72CopiaSeguretat_B copia(context, opcions, desatesa);
        tZ72CopiaSeguretatEntorn entorn;
        entorn.Progres = progres ? progres : [](qint64) { return false; };
        entorn.MostraError = [this](int id, const QString& text) {
            Missatges << QString::number(id) + u':' + text;
        };
        entorn.Registra = [this](int tipus, const QStringList& linies, const QString&) {
            Registre << QString::number(tipus) + u'|' + linies.join(u'|');
        };
        const int codi = copia.Executa(entorn);
        Creats = copia.ArxiusCreats;
        return codi;
    }

    static tZ72Opcions OpcionsEmpresa(const QString& clau = QString(), bool borrar = false)
    {
        tZ72Opcions o;
        o.fPosaValorOpcio(QStringLiteral("tipocopia"), 0);
        o.fPosaValorOpcio(QStringLiteral("check_datos"), QStringLiteral("S"));
        for (const char* nom : {"check_imagenes", "check_textoscorrespondencia", "check_documentos", "check_terminales",
                                "correoelectronico"})
            o.fPosaValorOpcio(QString::fromLatin1(nom), QStringLiteral("N"));
        o.fPosaValorOpcio(QStringLiteral("contraseña"), clau);
        if (borrar)
            o.fPosaValorOpcio(QStringLiteral("borrar"), QStringLiteral("S"));
        return o;
    }

    QStringList Fitxers() const
    {
        return QDir(desti.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    }

    QTemporaryDir desti;
    QString Carpeta;
    QStringList Missatges;
    QStringList Registre;
    QStringList Creats;
};

}  // namespace

// Every value kind written by the server's own reading and read back by the field reader.
TEST_P(CopiaSeguretat, RowsReadBackValueByValue)
{
    CreaTaulaProva();
    QByteArray totsElsBytes;
    for (int i = 0; i < 256; ++i)
        totsElsBytes.append(char(i));
    const QDateTime mitjanit(QDate(2026, 3, 1), QTime(0, 0));
    Insereix(1, QStringLiteral("cita \"x\", coma\r\nlínea"), 0, QVariant::fromValue(Money()), QDate(2026, 2, 28),
             mitjanit, totsElsBytes);
    Insereix(2, QStringLiteral("NUL"), -7, QVariant::fromValue(Money::fromUnits(-123456)), QVariant(), QVariant(),
             QByteArray());
    Insereix(3, QString(""), QVariant(), QVariant(), QVariant(), QDateTime(QDate(2026, 12, 31), QTime(23, 59, 58)),
             QVariant());

    QStringList tipus, noms;
    QByteArray def;
    CreaStreamEstructuraTaula(Empresa(), QStringLiteral("KDZPRV"), tipus, noms, def);
    EXPECT_EQ(tipus, (QStringList{"int", "char", "char", "int", "numeric", "date", EsMySQL() ? "datetime" : "timestamp",
                                   "memo"}));
    const QList<QByteArray> linies = def.split('\n');
    EXPECT_EQ(linies.value(0), QByteArray("R_ID,int,0,0,NOT NULL,AUTOINC,\r"));
    EXPECT_EQ(linies.value(2), QByteArray("T_OPC,char,10,0,NOT NULL,,DEFAULT a,b\r"));
    EXPECT_EQ(linies.value(4), QByteArray("N_NUM,numeric,15,4,,,DEFAULT 0\r"));

    QByteArray dat;
    QBuffer sortida(&dat);
    sortida.open(QIODevice::WriteOnly);
    tZ72ExportaDades exporta;
    exporta.Connexio = &Empresa();
    exporta.NomTaula = QStringLiteral("KDZPRV");
    exporta.OrderBy = QStringLiteral("R_ID");
    exporta.StreamDesti = &sortida;
    exporta.LlistaCampsNom = noms;
    exporta.LlistaCampsTipus = tipus;
    ASSERT_TRUE(exporta.ExportaDadesTaula());
    sortida.close();
    EXPECT_EQ(exporta.RegistresTractats, 3);
    // Zero and empty are written as nothing, NULL as NUL, the text NUL quoted, midnight as 000000.
    EXPECT_TRUE(dat.contains(",,20260228,20260301000000,\"")) << dat.left(120).constData();
    EXPECT_TRUE(dat.startsWith("1,\"cita \"\"x\"\", coma\r\nl\xednea\",\"a,b\",")) << dat.left(60).constData();
    EXPECT_TRUE(dat.contains("2,\"NUL\",\"a,b\",-7,-12.3456,NUL,NUL,\"\"\r\n")) << dat.constData();
    EXPECT_TRUE(dat.contains("3,,\"a,b\",NUL,NUL,NUL,20261231235958,NUL\r\n")) << dat.constData();

    const QList<tZ72ColumnaCopia> columnes = LlegeixEstructura(QStringLiteral("KDZPRV"), def);
    ASSERT_EQ(columnes.size(), 8);
    QBuffer entrada(&dat);
    entrada.open(QIODevice::ReadOnly);
    tZ72CopiaSeguretatLectorDades lector(entrada);
    QList<QVariantList> files;
    while (lector.IniciFila()) {
        QVariantList fila;
        for (const tZ72ColumnaCopia& c : columnes) {
            QByteArray v;
            bool nul = false;
            lector.LlegeixCamp(v, nul);
            fila << tZ72CopiaSeguretatLectorDades::ConverteixCamp(c, QStringLiteral("KDZPRV"), v, nul);
        }
        lector.AcabaFila();
        files << fila;
    }
    ASSERT_EQ(files.size(), 3);
    EXPECT_EQ(files[0][1].toString(), QStringLiteral("cita \"x\", coma\r\nlínea"));
    EXPECT_EQ(files[0][3].toLongLong(), 0);
    EXPECT_FALSE(files[0][3].isNull());
    EXPECT_EQ(files[0][4].value<Money>(), Money());
    EXPECT_EQ(files[0][5].toDate(), QDate(2026, 2, 28));
    EXPECT_EQ(files[0][6].toDateTime(), mitjanit);
    EXPECT_EQ(files[0][7].toByteArray(), totsElsBytes);
    EXPECT_EQ(files[1][1].toString(), QStringLiteral("NUL"));
    EXPECT_EQ(files[1][3].toLongLong(), -7);
    EXPECT_EQ(files[1][4].value<Money>(), Money::fromUnits(-123456));
    EXPECT_TRUE(files[1][5].isNull());
    EXPECT_EQ(files[1][7].toByteArray(), QByteArray());
    EXPECT_FALSE(files[1][7].isNull());
    EXPECT_EQ(files[2][1], QVariant(QString()));
    EXPECT_FALSE(files[2][1].isNull());
    EXPECT_TRUE(files[2][3].isNull());
    EXPECT_TRUE(files[2][7].isNull());
}

// The whole company into one archive, every entry AES-256 under the installation's random
// archive key: 7-Zip opens it with that key, neither the old built-in password nor the setting
// one opens anything; our own reader reads it back.
TEST_P(CopiaSeguretat, CompanyArchiveIsAesUnderTheInstallationKey)
{
    PosaClauInstal(kClauProva);
    CreaTaulaProva();
    Insereix(1, QStringLiteral("uno"), 1, QVariant::fromValue(Money::fromInteger(2)), QDate(2026, 1, 2), QVariant(),
             QByteArray("x"));
    ASSERT_EQ(Copia(OpcionsEmpresa()), csCopiaFeta) << Missatges.join(u'\n').toStdString();
    ASSERT_EQ(Creats.size(), 1);
    const QString fitxer = Creats.first();
    const QString nom = QFileInfo(fitxer).fileName();
    EXPECT_TRUE(nom.startsWith(QStringLiteral("KD_2026_0001_"))) << nom.toStdString();
    EXPECT_EQ(nom.size(), 32);
    EXPECT_TRUE(nom.endsWith(QStringLiteral(".ZIP")));
    EXPECT_EQ(Fitxers(), QStringList{nom});  // no private folder or temporary file left
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(fitxer).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    const QString clau = ClauArxiuInstalacio();
    ASSERT_EQ(clau.size(), 64);
    int codi = -1;
    const QString info = RunProgram(QStringLiteral("zipinfo"), {QStringLiteral("-v"), fitxer}, &codi);
    const int entradesInfo = int(info.count(QRegularExpression(QStringLiteral("file security status: +encrypted"))));
    EXPECT_GE(entradesInfo, 3) << info.left(3000).toStdString();
    EXPECT_EQ(int(info.count(QStringLiteral("unknown (99)"))), entradesInfo) << info.left(3000).toStdString();  // AES, each
    EXPECT_FALSE(info.contains(QRegularExpression(QStringLiteral("file security status: +not encrypted"))));
    const QString z = RunProgram(QStringLiteral("7z"), {QStringLiteral("t"), QStringLiteral("-p") + clau, fitxer}, &codi);
    EXPECT_EQ(codi, 0) << z.toStdString();
    EXPECT_TRUE(z.contains(QStringLiteral("Everything is Ok"))) << z.toStdString();
    const QString detall = RunProgram(QStringLiteral("7z"), {QStringLiteral("l"), QStringLiteral("-slt"), fitxer}, &codi);
    EXPECT_TRUE(detall.contains(QStringLiteral("AES-256"))) << detall.left(3000).toStdString();
    EXPECT_FALSE(detall.contains(QStringLiteral("ZipCrypto"))) << detall.left(3000).toStdString();
    // The old built-in password and the setting's open nothing.
    for (const QString& vella : {ClauArxiuInstal(), kClauProva}) {
        RunProgram(QStringLiteral("7z"), {QStringLiteral("t"), QStringLiteral("-p") + vella, fitxer}, &codi);
        EXPECT_NE(codi, 0);
    }
    RunProgram(QStringLiteral("unzip"), {QStringLiteral("-t"), QStringLiteral("-P"), kClauProva, fitxer}, &codi);
    EXPECT_NE(codi, 0);

    tZ72ArxiuCopiaLectura arxiu;
    ASSERT_TRUE(arxiu.Obre(fitxer));
    const QStringList entrades = arxiu.Entrades();
    ASSERT_GE(entrades.size(), 3);
    EXPECT_EQ(entrades.last(), QStringLiteral("Resumen.Txt"));
    // Structure before data, tables in ascending order.
    const int def = int(entrades.indexOf(QStringLiteral("KDZPRV.DEF")));
    EXPECT_GE(def, 0);
    EXPECT_EQ(entrades.value(def + 1), QStringLiteral("KDZPRV.DAT"));
    QStringList taules;
    for (int i = 0; i + 1 < entrades.size(); i += 2)
        taules << entrades.at(i).chopped(4);
    QStringList ordenades = taules;
    ordenades.sort();
    EXPECT_EQ(taules, ordenades);
    QByteArray dat;
    ASSERT_TRUE(arxiu.Llegeix(QStringLiteral("KDZPRV.DAT"), dat));
    EXPECT_EQ(dat, QByteArray("1,\"uno\",\"a,b\",1,2,20260102,NUL,\"x\"\r\n"));

    const tZ72Opcions resum = LlegeixResum(LlegeixTextResum(fitxer));
    EXPECT_EQ(resum.fBuscaValorOpcio(QStringLiteral("VerCpy")).toString(), QStringLiteral("1.0"));
    EXPECT_EQ(resum.fBuscaValorOpcio(QStringLiteral("NumeroEmpresa")).toString().toInt(), 1);
    EXPECT_EQ(resum.fBuscaValorOpcio(QStringLiteral("Ejercicio")).toString(), QStringLiteral("2026"));
    EXPECT_EQ(resum.fBuscaValorOpcio(QStringLiteral("Programa2")).toString(), QStringLiteral("KD"));
    EXPECT_FALSE(resum.ExisteixOpcio(QStringLiteral("Clave")));
    ASSERT_EQ(Registre.size(), 1);
    EXPECT_TRUE(Registre.first().startsWith(QStringLiteral("4|Empresa: 0001 "))) << Registre.first().toStdString();
    EXPECT_TRUE(Registre.first().endsWith(QStringLiteral("|Archivo Destino: ") + nom));
}

// An archive key file that no longer reads is kept as it is: no archive is written, and the
// message says why.
TEST_P(CopiaSeguretat, AnUnreadableArchiveKeyWritesNothingAndSaysWhy)
{
    const QString fitxer = FitxerClausArxiu();
    ASSERT_TRUE(QDir().mkpath(QFileInfo(fitxer).absolutePath()));
    QFile f(fitxer);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("propia=$aesgcm2$malmes$malmes\n");
    f.close();
    EXPECT_NE(Copia(OpcionsEmpresa()), csCopiaFeta);
    EXPECT_TRUE(Creats.isEmpty());
    EXPECT_TRUE(Fitxers().isEmpty()) << Fitxers().join(u' ').toStdString();
    ASSERT_EQ(Missatges.size(), 1);
    EXPECT_TRUE(Missatges.at(0).contains(QStringLiteral("clave de archivo de la instalación"))) << Missatges.at(0).toStdString();
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("propia=$aesgcm2$malmes$malmes\n"));
}

// A user's password protects the tables with AES; it is never in the archive.
TEST_P(CopiaSeguretat, UserPasswordEncryptsWithAesAndIsNotStored)
{
    CreaTaulaProva();
    const QString clau = QStringLiteral("s3cret=ñ");
    ASSERT_EQ(Copia(OpcionsEmpresa(QStringLiteral("  ") + clau + QStringLiteral(" "))), csCopiaFeta)
        << Missatges.join(u'\n').toStdString();
    ASSERT_EQ(Creats.size(), 1);
    const QString fitxer = Creats.first();
    int codi = -1;
    const QString info = RunProgram(QStringLiteral("zipinfo"), {QStringLiteral("-v"), fitxer}, &codi);
    EXPECT_TRUE(info.contains(QStringLiteral("unknown (99)"))) << info.left(3000).toStdString();  // AES method
    // The tables: 7-Zip opens them with the user's password only (the summary is under the
    // password every version knows, read below).
    const QString z = RunProgram(QStringLiteral("7z"), {QStringLiteral("t"), QStringLiteral("-p") + clau,
                                                        QStringLiteral("-x!Resumen.Txt"), fitxer}, &codi);
    EXPECT_EQ(codi, 0) << z.toStdString();
    EXPECT_TRUE(z.contains(QStringLiteral("Everything is Ok"))) << z.toStdString();
    RunProgram(QStringLiteral("7z"), {QStringLiteral("t"), QStringLiteral("-pwrong"), QStringLiteral("-x!Resumen.Txt"),
                                      fitxer}, &codi);
    EXPECT_NE(codi, 0);

    QFile f(fitxer);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray brut = f.readAll();
    QByteArray bytesClau;
    TextACodi1252(clau, bytesClau);
    EXPECT_FALSE(brut.contains(bytesClau));
    EXPECT_FALSE(brut.contains(clau.toUtf8()));

    // The summary stays readable for the restore list; the tables need the password.
    const tZ72Opcions resum = LlegeixResum(LlegeixTextResum(fitxer));
    EXPECT_EQ(resum.fBuscaValorOpcio(QStringLiteral("Ejercicio")).toString(), QStringLiteral("2026"));
    EXPECT_FALSE(resum.ExisteixOpcio(QStringLiteral("Clave")));
    tZ72ArxiuCopiaLectura sense;
    ASSERT_TRUE(sense.Obre(fitxer));
    EXPECT_TRUE(sense.TeClauUsuari());
    QByteArray dat;
    EXPECT_FALSE(sense.Llegeix(QStringLiteral("KDZPRV.DEF"), dat));
    tZ72ArxiuCopiaLectura amb;
    ASSERT_TRUE(amb.Obre(fitxer, clau));
    EXPECT_TRUE(amb.Llegeix(QStringLiteral("KDZPRV.DEF"), dat));
    EXPECT_TRUE(dat.startsWith("R_ID,int"));
}

// Earlier copies of the mask go only after the new archive is complete; other companies stay.
TEST_P(CopiaSeguretat, EarlierCopiesDeletedOnlyAfterSuccess)
{
    const QStringList anteriors = {QStringLiteral("KD_2026_0001_20200101_101010.ZIP"),
                                   QStringLiteral("KD_2026_0002_20200101_101010.ZIP"),
                                   QStringLiteral("KD_2025_0001_20200101_101010.ZIP")};
    for (const QString& nom : anteriors) {
        QFile f(desti.filePath(nom));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    // A run that cannot create its archive (a folder that is not there) keeps them all and asks
    // for a retry.
    tZ72Opcions perduda = OpcionsEmpresa(QString(), true);
    perduda.fPosaValorOpcio(QStringLiteral("subdirdestino"), Carpeta + QStringLiteral("no/existe/"));
    EXPECT_EQ(Copia(perduda), csReintentar);
    EXPECT_EQ(Missatges.size(), 1);
    EXPECT_TRUE(Missatges.value(0).startsWith(QStringLiteral("3313:")));
    for (const QString& nom : anteriors)
        EXPECT_TRUE(QFile::exists(desti.filePath(nom))) << nom.toStdString();

    // A run that succeeds deletes the same company and year, and logs it.
    Missatges.clear();
    Registre.clear();
    ASSERT_EQ(Copia(OpcionsEmpresa(QString(), true)), csCopiaFeta) << Missatges.join(u'\n').toStdString();
    EXPECT_FALSE(QFile::exists(desti.filePath(anteriors[0])));
    EXPECT_TRUE(QFile::exists(desti.filePath(anteriors[1])));
    EXPECT_TRUE(QFile::exists(desti.filePath(anteriors[2])));
    ASSERT_EQ(Creats.size(), 1);
    EXPECT_TRUE(QFile::exists(Creats.first()));
    ASSERT_EQ(Registre.size(), 2);
    EXPECT_TRUE(Registre[1].startsWith(QStringLiteral("13|Empresa: 0001 |Ejercicio: 2026|"
                                                      "Fecha/Hora Origen: 01/01/20 10:10:10|")))
        << Registre[1].toStdString();
}

// Cancelling while a table is written leaves no archive and nothing half written.
TEST_P(CopiaSeguretat, CancelLeavesNoArchive)
{
    CreaTaulaProva();
    for (int i = 1; i <= 250; ++i)
        Insereix(i, QStringLiteral("fila"), i, QVariant(), QVariant(), QVariant(), QVariant());
    QFile anterior(desti.filePath(QStringLiteral("KD_2026_0001_20200101_101010.ZIP")));
    ASSERT_TRUE(anterior.open(QIODevice::WriteOnly));
    anterior.close();
    const int codi = Copia(OpcionsEmpresa(QString(), true), false, [](qint64 n) { return n >= 100; });
    EXPECT_EQ(codi, csCancelada);
    EXPECT_TRUE(Creats.isEmpty());
    EXPECT_EQ(Fitxers(), QStringList{QStringLiteral("KD_2026_0001_20200101_101010.ZIP")});
}

// Every table of a company is read as of one moment: rows another workstation commits while the
// backup runs (a document and its lines, say) are in none of its tables, not in some.
TEST_P(CopiaSeguretat, EveryTableIsReadAsOfOneMoment)
{
    CreaTaulaProva();
    Insereix(1, QStringLiteral("abans"), 1, QVariant(), QVariant(), QVariant(), QVariant());
    dal::Connection altra;
    altra.Params() = Empresa().Params();
    ASSERT_TRUE(altra.Open()) << altra.LastError().message.toStdString();
    tZ72CopiaSeguretat_B copia(context, [&] {
        tZ72Opcions o = OpcionsEmpresa();
        o.fPosaValorOpcio(QStringLiteral("subdirdestino"), Carpeta);
        return o;
    }(), false);
    tZ72CopiaSeguretatEntorn entorn;
    entorn.Progres = [](qint64) { return false; };
    entorn.MostraError = [this](int id, const QString& text) { Missatges << QString::number(id) + u':' + text; };
    QStringList taules;
    entorn.PosaTaula = [&](const QString& text) {
        if (text.isEmpty())
            return;
        taules << text;
        // As the first table is written, another workstation posts a row of a table still to come.
        if (taules.size() == 1) {
            EXPECT_TRUE(altra.ExecSQL(QStringLiteral("INSERT INTO KDZPRV (R_ID, T_TEXT) VALUES (2, 'durant')")) &&
                        altra.Commit())
                << altra.LastError().message.toStdString();
        }
    };
    ASSERT_EQ(copia.Executa(entorn), csCopiaFeta) << Missatges.join(u'\n').toStdString();
    ASSERT_GT(taules.size(), 1);
    ASSERT_FALSE(taules.first().contains(QStringLiteral("KDZPRV"))) << taules.first().toStdString();
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM KDZPRV")).toInt(), 2);
    ASSERT_EQ(copia.ArxiusCreats.size(), 1);
    tZ72ArxiuCopiaLectura arxiu;
    ASSERT_TRUE(arxiu.Obre(copia.ArxiusCreats.first()));
    QByteArray dat;
    ASSERT_TRUE(arxiu.Llegeix(QStringLiteral("KDZPRV.DAT"), dat));
    EXPECT_TRUE(dat.contains("abans"));
    EXPECT_FALSE(dat.contains("durant")) << dat.constData();
}

// The tables in the clear never pass through the destination (a share, a removable disc), and
// what a killed run left there or in its local staging goes at the next run, while a live run's
// folder stays.
TEST_P(CopiaSeguretat, NothingInTheClearInTheDestinationAndKilledRunsLeftoversGo)
{
    CreaTaulaProva();
    Insereix(1, QStringLiteral("CONFIDENCIAL"), 1, QVariant(), QVariant(), QVariant(), QVariant());
    // A killed run's local staging (its process is gone), a live one's, and an old unfinished
    // archive folder in the destination next to a fresh one of a run going on elsewhere.
    QProcess mort;
    mort.start(QStringLiteral("true"), {});
    ASSERT_TRUE(mort.waitForStarted());
    const qint64 pidMort = mort.processId();
    ASSERT_TRUE(mort.waitForFinished());
    const QString morta = QDir::tempPath() + QStringLiteral("/quorva-prep-%1-abcdef").arg(pidMort);
    const QString viva = QDir::tempPath() + QStringLiteral("/quorva-prep-%1-ghijkl").arg(::getppid());
    for (const QString& d : {morta, viva})
        ASSERT_TRUE(QDir().mkpath(d));
    auto escriu = [](const QString& ruta) {
        QFile f(ruta);
        return f.open(QIODevice::WriteOnly) && f.write("x") == 1;
    };
    ASSERT_TRUE(escriu(morta + QStringLiteral("/Q8_1.DAT")));
    ASSERT_TRUE(QDir().mkpath(desti.filePath(QStringLiteral("Q8_vell01"))));
    ASSERT_TRUE(QDir().mkpath(desti.filePath(QStringLiteral("Q8_nou001"))));
    ASSERT_TRUE(escriu(desti.filePath(QStringLiteral("Q8_vell01/KD.ZIP"))));
    const QDateTime fa2h = QDateTime::currentDateTime().addSecs(-7200);
    for (const QString& f : {desti.filePath(QStringLiteral("Q8_vell01/KD.ZIP")), desti.filePath(QStringLiteral("Q8_vell01"))}) {
        struct timespec t[2] = {{fa2h.toSecsSinceEpoch(), 0}, {fa2h.toSecsSinceEpoch(), 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(f).constData(), t, 0), 0);
    }

    // While the run writes its table, nothing in the destination holds the clear text.
    QStringList vistos;
    bool clar = false;
    ASSERT_EQ(Copia(OpcionsEmpresa(), false,
                    [&](qint64) {
                        QDirIterator it(desti.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
                        while (it.hasNext()) {
                            QFile f(it.next());
                            vistos << f.fileName();
                            if (f.open(QIODevice::ReadOnly) && f.readAll().contains("CONFIDENCIAL"))
                                clar = true;
                        }
                        return false;
                    }),
              csCopiaFeta)
        << Missatges.join(u'\n').toStdString();
    EXPECT_FALSE(clar) << vistos.join(u' ').toStdString();
    EXPECT_FALSE(QFileInfo::exists(morta));
    EXPECT_TRUE(QFileInfo::exists(viva));
    EXPECT_FALSE(QFileInfo::exists(desti.filePath(QStringLiteral("Q8_vell01"))));
    EXPECT_TRUE(QFileInfo::exists(desti.filePath(QStringLiteral("Q8_nou001"))));
    QDir(viva).removeRecursively();
    // The archive itself is there, and no staging of this run is left anywhere.
    EXPECT_EQ(Creats.size(), 1);
    EXPECT_TRUE(QDir(QDir::tempPath())
                    .entryList({QStringLiteral("quorva-prep-%1-*").arg(QCoreApplication::applicationPid())}, QDir::Dirs)
                    .isEmpty());
}

namespace {

// The options of a company backup into a folder, earlier copies deleted once it is done.
tZ72Opcions OpcionsCopiaEmpresa(const QString& parCarpeta)
{
    tZ72Opcions o;
    o.fPosaValorOpcio(QStringLiteral("tipocopia"), 0);
    o.fPosaValorOpcio(QStringLiteral("check_datos"), QStringLiteral("S"));
    for (const char* nom : {"check_imagenes", "check_textoscorrespondencia", "check_documentos", "check_terminales",
                            "correoelectronico"})
        o.fPosaValorOpcio(QString::fromLatin1(nom), QStringLiteral("N"));
    o.fPosaValorOpcio(QStringLiteral("contraseña"), QString());
    o.fPosaValorOpcio(QStringLiteral("borrar"), QStringLiteral("S"));
    o.fPosaValorOpcio(QStringLiteral("subdirdestino"), parCarpeta);
    return o;
}

// The files of a folder and its subfolders that hold a text.
QStringList FitxersAmb(const QString& parCarpeta, const QByteArray& parText)
{
    QStringList amb;
    QDirIterator it(parCarpeta, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (f.open(QIODevice::ReadOnly) && f.readAll().contains(parText))
            amb << f.fileName();
    }
    return amb;
}

// A backup killed half way is another program's: the test kills it from outside.
class CopiaSeguretatMorta : public CopiaSeguretat {};

}  // namespace

// Another program backing up the company into the folder the parent names: once it writes the
// table KDZPRV it says so and waits, to be killed there.
QUORVA_FILL(CopiaQueEsMata)
{
    testsupport::EstacioEmpresa estacio;
    ASSERT_TRUE(estacio.Obre());
    // The program's texts: the table being written is named in them.
    auto textos = std::make_shared<TextCatalogue>();
    ASSERT_TRUE(textos->Load(testsupport::DataFile(QStringLiteral("data/lang/VQLANG01.txt"))));
    SetTextSource(0, textos);
    tZ72CopiaSeguretat_B copia(estacio.Context(), OpcionsCopiaEmpresa(testsupport::ValorFill(QStringLiteral("DESTI"))),
                               false);
    tZ72CopiaSeguretatEntorn entorn;
    bool taula = false, dit = false;
    entorn.PosaTaula = [&](const QString& text) { taula = text.contains(QStringLiteral("KDZPRV")); };
    entorn.Progres = [&](qint64) {
        if (taula && !dit) {
            dit = true;
            testsupport::DiuAlPare(QStringLiteral("ESCRIVINT"));
            testsupport::LiniaDelPare();
        }
        return false;
    };
    copia.Executa(entorn);
    testsupport::DiuAlPare(QStringLiteral("ACABADA"));
}

// A backup killed while it writes a table leaves the earlier archive as it was, whole, and
// nothing of the company in the clear in the destination (a share, a removable disc); its local
// staging goes at the next run.
TEST_P(CopiaSeguretatMorta, AKilledBackupLeavesTheEarlierArchiveWholeAndNothingInTheClear)
{
    CreaTaulaProva();
    for (int i = 1; i <= 300; ++i)
        Insereix(i, QStringLiteral("CONFIDENCIAL %1").arg(i), i, QVariant(), QVariant(), QVariant(), QVariant());
    ASSERT_EQ(Copia(OpcionsCopiaEmpresa(Carpeta)), csCopiaFeta) << Missatges.join(u'\n').toStdString();
    ASSERT_EQ(Creats.size(), 1);
    const QString anterior = Creats.first();
    QByteArray abans;
    {
        QFile f(anterior);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        abans = f.readAll();
    }
    EXPECT_TRUE(FitxersAmb(Carpeta, "CONFIDENCIAL").isEmpty());

    testsupport::ProcesFill programa(QStringLiteral("CopiaQueEsMata"),
                                     testsupport::ValorsEstacio(context, GetParam(), root.path(), QStringLiteral("X"),
                                                                {{QStringLiteral("DESTI"), Carpeta}}));
    ASSERT_EQ(programa.Resposta(), QStringLiteral("ESCRIVINT")) << programa.Sortida().toStdString();
    const qint64 pid = programa.Pid();
    // Half way: its tables staged in a local folder of its own, its archive begun in a private
    // folder of the destination.
    const QStringList preparacio =
        QDir(QDir::tempPath()).entryList({QStringLiteral("quorva-prep-%1-*").arg(pid)}, QDir::Dirs);
    ASSERT_EQ(preparacio.size(), 1);
    EXPECT_EQ(QDir(Carpeta).entryList({QStringLiteral("Q8_*")}, QDir::Dirs).size(), 1);
    programa.Mata();

    // The earlier archive byte for byte, and it reads whole; no other archive under a final name.
    {
        QFile f(anterior);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), abans);
    }
    tZ72ArxiuCopiaLectura lectura;
    ASSERT_TRUE(lectura.Obre(anterior));
    QByteArray dades;
    for (const QString& entrada : lectura.Entrades())
        EXPECT_TRUE(lectura.Llegeix(entrada, dades)) << entrada.toStdString();
    ASSERT_TRUE(lectura.Llegeix(QStringLiteral("KDZPRV.DAT"), dades));
    EXPECT_TRUE(dades.contains("CONFIDENCIAL 300"));
    lectura.Tanca();
    EXPECT_EQ(QDir(Carpeta).entryList({QStringLiteral("*.ZIP")}, QDir::Files), QStringList{QFileInfo(anterior).fileName()});
    EXPECT_TRUE(FitxersAmb(Carpeta, "CONFIDENCIAL").isEmpty()) << FitxersAmb(Carpeta, "CONFIDENCIAL").join(u' ').toStdString();

    // The next run removes the killed one's staging and replaces the earlier archive.
    ASSERT_EQ(Copia(OpcionsCopiaEmpresa(Carpeta)), csCopiaFeta) << Missatges.join(u'\n').toStdString();
    EXPECT_FALSE(QFileInfo::exists(QDir::tempPath() + u'/' + preparacio.first()));
    ASSERT_EQ(Creats.size(), 1);
    EXPECT_EQ(QDir(Carpeta).entryList({QStringLiteral("*.ZIP")}, QDir::Files), QStringList{QFileInfo(Creats.first()).fileName()});
    EXPECT_TRUE(FitxersAmb(Carpeta, "CONFIDENCIAL").isEmpty());
}

// Groups: correspondence texts and the users of the product, each its own archive.
TEST_P(CopiaSeguretat, GroupArchivesByName)
{
    tZ72Opcions o = OpcionsEmpresa();
    o.fPosaValorOpcio(QStringLiteral("check_datos"), QStringLiteral("N"));
    o.fPosaValorOpcio(QStringLiteral("check_textoscorrespondencia"), QStringLiteral("S"));
    o.fPosaValorOpcio(QStringLiteral("check_terminales"), QStringLiteral("S"));
    ASSERT_EQ(Copia(o), csCopiaFeta) << Missatges.join(u'\n').toStdString();
    QStringList noms;
    for (const QString& f : Creats)
        noms << QFileInfo(f).fileName().left(13);
    EXPECT_EQ(noms, (QStringList{QStringLiteral("Z72_TEXT_COR_"), QStringLiteral("VQ_USU_ACCES_")}));
    tZ72ArxiuCopiaLectura arxiu;
    ASSERT_TRUE(arxiu.Obre(Creats.value(1)));
    EXPECT_EQ(arxiu.Entrades(), (QStringList{"ACCESOS.DEF", "ACCESOS.DAT", "USUARIOS.DEF", "USUARIOS.DAT",
                                             "Resumen.Txt"}));
    QByteArray usuaris;
    ASSERT_TRUE(arxiu.Llegeix(QStringLiteral("USUARIOS.DAT"), usuaris));
    EXPECT_TRUE(usuaris.contains("\"X\"")) << usuaris.left(200).constData();
}

// The unattended run's checks: options, company, company in use, year "*".
TEST_P(CopiaSeguretat, UnattendedExitCodes)
{
    tZ72Opcions base = OpcionsEmpresa();
    base.fPosaValorOpcio(QStringLiteral("programa2_copia"), QStringLiteral("KD"));
    base.fPosaValorOpcio(QStringLiteral("ejercicio_copia"), QStringLiteral("2026"));
    base.fPosaValorOpcio(QStringLiteral("empresa_copia"), QStringLiteral("1"));

    tZ72Opcions falta = OpcionsEmpresa();
    falta.fPosaValorOpcio(QStringLiteral("programa2_copia"), QStringLiteral("KD"));
    EXPECT_EQ(Copia(falta, true), csFaltaOpcio);

    tZ72Opcions altra = base;
    altra.fPosaValorOpcio(QStringLiteral("empresa_copia"), QStringLiteral("77"));
    EXPECT_EQ(Copia(altra, true), csEmpresaNoExisteix);

    tZ72Opcions estrella = base;
    estrella.fPosaValorOpcio(QStringLiteral("ejercicio_copia"), QStringLiteral("*"));
    EXPECT_EQ(Copia(estrella, true), QDate::currentDate().year() == 2026 ? csCopiaFeta : csEmpresaNoExisteix);

    ASSERT_TRUE(context.ConnexioComu().ExecSQL(
        QStringLiteral("UPDATE USUARIOS SET U_A_ACTIVO='S', U_U_EJERCICIO=2026, U_U_EMPRESA=1")))
        << context.ConnexioComu().LastError().toString().toStdString();
    Creats.clear();
    EXPECT_EQ(Copia(base, true), csEmpresaEnUs);
    EXPECT_TRUE(Creats.isEmpty());
}

// Info-ZIP's archives open with our reader, and a mailed archive's first byte is mended. No database involved.
TEST(CopiaSeguretatArxius, ReadsInfoZipArchivesAndMailedOnes)
{
    testsupport::TempInstallRoot root;
    QTemporaryDir desti;
    ASSERT_TRUE(desti.isValid());
    EscriuClauInstal(root, kClauProva);
    QFile resum(desti.filePath(QStringLiteral("Resumen.Txt")));
    ASSERT_TRUE(resum.open(QIODevice::WriteOnly));
    resum.write("VerCpy=1.0\r\nEjercicio=2019\r\nClave=vella");
    resum.close();
    const QString zip = desti.filePath(QStringLiteral("KD_2019_0001_20190101_000000.ZQ8"));
    int codi = -1;
    RunProgram(QStringLiteral("zip"), {QStringLiteral("-j"), QStringLiteral("-e"), QStringLiteral("-1"),
                                       QStringLiteral("-P"), kClauProva, zip, resum.fileName()},
               &codi);
    ASSERT_EQ(codi, 0);
    InvalidaCapcaleraFitxer(zip);
    const tZ72Opcions o = LlegeixResum(LlegeixTextResum(zip));
    EXPECT_EQ(o.fBuscaValorOpcio(QStringLiteral("Ejercicio")).toString(), QStringLiteral("2019"));
    EXPECT_EQ(o.fBuscaValorOpcio(QStringLiteral("Clave")).toString(), QStringLiteral("vella"));
    QFile f(zip);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.read(1), QByteArray("P"));
    EXPECT_TRUE(LlegeixTextResum(desti.filePath(QStringLiteral("missing.ZIP"))).isEmpty());
}

// An archive under a user's password depends on no installation: made where the installation has
// no archive key (none is made for it), and read on another installation, even one whose setting
// names another old password, with that password alone: the summary without asking, the tables
// with the password (7-Zip too).
TEST(CopiaSeguretatArxius, AnArchiveUnderAPasswordNeedsNoInstallationKey)
{
    testsupport::TempInstallRoot root;
    const QString fitxer = root.file(QStringLiteral("KD_2026_0001_20260101_000000.ZIP"));
    const QString clau = QStringLiteral("Noche-ñ 7");
    const QByteArray def("A_CODIGO,char,13,0,NOT NULL,KEY,\r\n");
    {
        tZ72ArxiuCopiaEscriptura a;
        ASSERT_TRUE(a.Obre(fitxer, clau)) << a.Error().toStdString();
        ASSERT_TRUE(a.AfegeixDades(QStringLiteral("KDART.DEF"), def));
        ASSERT_TRUE(a.AfegeixDades(QStringLiteral("Resumen.Txt"), "VerCpy=1.0\r\nNumeroEmpresa=1\r\n"));
        ASSERT_TRUE(a.Tanca()) << a.Error().toStdString();
    }
    EXPECT_TRUE(FaltaClauArxiuInstalacio());
    EXPECT_FALSE(QFileInfo::exists(FitxerClausArxiu()));
    EscriuClauInstal(root, kClauProva);
    EXPECT_TRUE(LlegeixTextResum(fitxer).contains(QStringLiteral("NumeroEmpresa=1")));
    tZ72ArxiuCopiaLectura sense;
    ASSERT_TRUE(sense.Obre(fitxer));
    EXPECT_FALSE(sense.ClauInstalacioDesconeguda());
    EXPECT_TRUE(sense.TeClauUsuari());
    QByteArray dades;
    EXPECT_FALSE(sense.Llegeix(QStringLiteral("KDART.DEF"), dades));
    tZ72ArxiuCopiaLectura amb;
    ASSERT_TRUE(amb.Obre(fitxer, clau));
    ASSERT_TRUE(amb.Llegeix(QStringLiteral("KDART.DEF"), dades)) << amb.Error().toStdString();
    EXPECT_EQ(dades, def);
    int codi = -1;
    const QString z = RunProgram(QStringLiteral("7z"), {QStringLiteral("t"), QStringLiteral("-p") + clau,
                                                        QStringLiteral("-x!Resumen.Txt"), fitxer}, &codi);
    EXPECT_EQ(codi, 0) << z.toStdString();
}

// The installation's archive key: never made by asking for it (no archive without a password is
// written before the supervisor has made it), random per installation, kept once and never
// replaced, encrypted in a file of its owner only; another installation's key kept here is never
// taken for this one's own; a key file that no longer reads is never replaced by a new key.
TEST(CopiaSeguretatArxius, InstallationKeyIsRandomPrivateAndKeptEncrypted)
{
    QStringList claus;
    for (int i = 0; i < 2; ++i) {
        testsupport::TempInstallRoot root;
        QString error;
        EXPECT_TRUE(ClauArxiuInstalacio(&error).isEmpty());
        EXPECT_TRUE(error.contains(QStringLiteral("todavía no tiene clave de archivo"))) << error.toStdString();
        EXPECT_TRUE(FaltaClauArxiuInstalacio());
        {
            tZ72ArxiuCopiaEscriptura arxiu;
            EXPECT_FALSE(arxiu.Obre(root.file(QStringLiteral("KD_2026_0001_20260101_000000.ZIP")), QString()));
            EXPECT_TRUE(arxiu.Error().contains(QStringLiteral("supervisor"))) << arxiu.Error().toStdString();
        }
        EXPECT_FALSE(QFileInfo::exists(root.file(QStringLiteral("KD_2026_0001_20260101_000000.ZIP"))));
        EXPECT_FALSE(QFileInfo::exists(FitxerClausArxiu()));
        // Another installation's key given to a restore here: kept as another's alone.
        const QString altra(64, u'c');
        ASSERT_TRUE(DesaClauArxiuAltraInstalacio(altra, error)) << error.toStdString();
        EXPECT_TRUE(FaltaClauArxiuInstalacio());
        EXPECT_TRUE(ClauArxiuInstalacio().isEmpty());

        const QString clau = NovaClauArxiu();
        ASSERT_TRUE(DesaClauArxiuInstalacio(clau, error)) << error.toStdString();
        ASSERT_EQ(ClauArxiuInstalacio(&error), clau) << error.toStdString();
        EXPECT_FALSE(FaltaClauArxiuInstalacio());
        EXPECT_EQ(NormalitzaClauArxiu(clau), clau);
        EXPECT_EQ(ClauArxiuInstalacio(), clau);  // the same from now on
        EXPECT_EQ(ClauArxiuConeguda(HuellaClauArxiu(altra)), altra);
        EXPECT_FALSE(DesaClauArxiuInstalacio(NovaClauArxiu(), error));  // never replaced
        EXPECT_EQ(ClauArxiuInstalacio(), clau);
        EXPECT_EQ(ClauArxiuEnGrups(clau).split(u' ').size(), 8);
        EXPECT_EQ(NormalitzaClauArxiu(ClauArxiuEnGrups(clau)), clau);
        EXPECT_EQ(ClauArxiuConeguda(HuellaClauArxiu(clau)), clau);
        const QString fitxer = FitxerClausArxiu();
        EXPECT_EQ(fitxer, root.file(QStringLiteral("private/copias.key")));
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(fitxer).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        ASSERT_EQ(::stat(QFile::encodeName(root.file(QStringLiteral("private"))).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u);
        QFile f(fitxer);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray contingut = f.readAll();
        f.close();
        EXPECT_FALSE(contingut.contains(clau.toLatin1()));
        EXPECT_FALSE(contingut.contains(QByteArray::fromHex(clau.toLatin1())));
        EXPECT_TRUE(contingut.startsWith("otra=$aesgcm2$")) << contingut.toStdString();
        EXPECT_TRUE(contingut.contains("\npropia=$aesgcm2$")) << contingut.toStdString();
        claus << clau;

        // A key file that does not read (here: the secrets key it is encrypted under is gone)
        // stays as it is, and no archive is written.
        ASSERT_TRUE(QFile::remove(root.file(QStringLiteral("private/quorva.key"))));
        SetFitxerClauInstallacio(root.file(QStringLiteral("private/quorva.key")));  // forget the cached key
        EXPECT_TRUE(ClauArxiuInstalacio(&error).isEmpty());
        EXPECT_TRUE(error.contains(QStringLiteral("No se puede leer"))) << error.toStdString();
        EXPECT_FALSE(FaltaClauArxiuInstalacio());
        EXPECT_FALSE(DesaClauArxiuInstalacio(NovaClauArxiu(), error));
        tZ72ArxiuCopiaEscriptura arxiu;
        EXPECT_FALSE(arxiu.Obre(root.file(QStringLiteral("KD_2026_0001_20260101_000000.ZIP")), QString()));
        EXPECT_FALSE(QFileInfo::exists(root.file(QStringLiteral("KD_2026_0001_20260101_000000.ZIP"))));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), contingut);
        SetFitxerClauInstallacio(QString());
    }
    EXPECT_NE(claus.at(0), claus.at(1));
    {
        // Another installation's key that cannot be written down is still known in this run.
        testsupport::TempInstallRoot root;
        QFile fitxer(root.file(QStringLiteral("no-es-carpeta")));
        ASSERT_TRUE(fitxer.open(QIODevice::WriteOnly));
        fitxer.close();
        SetFitxerClausArxiu(root.file(QStringLiteral("no-es-carpeta/copias.key")));
        const QString altra(64, u'b');
        QString error;
        EXPECT_FALSE(DesaClauArxiuAltraInstalacio(altra, error));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(ClauArxiuConeguda(HuellaClauArxiu(altra)), altra);
        SetFitxerClausArxiu(QString());
    }
    // Keys as typed: blanks, dashes and capitals are fine; anything else is no key.
    EXPECT_EQ(NormalitzaClauArxiu(claus.at(0).toUpper().insert(8, QStringLiteral(" -"))), claus.at(0));
    EXPECT_TRUE(NormalitzaClauArxiu(claus.at(0).left(63)).isEmpty());
    EXPECT_TRUE(NormalitzaClauArxiu(claus.at(0).left(63) + u'g').isEmpty());
}

// Text the code page cannot hold stops the archive with the row named (MySQL stores any text;
// Firebird company databases hold only Latin-1 text).
class CopiaSeguretatMySQL : public CopiaSeguretat {};

TEST_P(CopiaSeguretatMySQL, TextOutsideTheCodePageIsReportedWithTableColumnAndKey)
{
    CreaTaulaProva();
    Insereix(42, QString::fromUtf8("plato \u6f22"), 0, QVariant(), QVariant(), QVariant(), QVariant());
    EXPECT_EQ(Copia(OpcionsEmpresa()), csCancelada);
    ASSERT_EQ(Missatges.size(), 1);
    EXPECT_TRUE(Missatges[0].contains(QStringLiteral("KDZPRV"))) << Missatges[0].toStdString();
    EXPECT_TRUE(Missatges[0].contains(QStringLiteral("T_TEXT")));
    EXPECT_TRUE(Missatges[0].contains(QStringLiteral("R_ID=42")));
    EXPECT_TRUE(Fitxers().isEmpty());
}

EMPRESA_PROVA_MOTORS(CopiaSeguretat);
EMPRESA_PROVA_NOMES(CopiaSeguretatMySQL, empresaprova::Motor::MySQL);
// A second program on the company exists where a server serves it.
EMPRESA_PROVA_SERVIDORS(CopiaSeguretatMorta);
