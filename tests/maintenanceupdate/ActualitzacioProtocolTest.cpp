// The update run's rules without a window: switches and their day key, the query scramble,
// the service's replies, the remaining time, the history log, the proxy file, installers'
// trailers and signatures, the relaunch switches and the add-on modules.
#include "InstaladorsProva.h"
#include "TestSupport.h"
#include "Z72.Actualitzacio.Instalador.h"
#include "Z72.Operacions.ActualitzacioModuls.Funcions_B.h"
#include "Z72.Operacions.ActualitzacioModuls_B.h"
#include "Z72.Util.Secrets.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <QSettings>

#include <gtest/gtest.h>

using namespace instaladorsprova;

namespace {

TEST(SwitchesActualitzacio, RoundTripOnTheSameDayOnly)
{
    const QString text = QStringLiteral(" -oF -s -dGestión_de_Restaurantes -xQUORVA.EXE -iquorva-instalador -l1 -zVQ -v261216");
    struct Cas {
        int dia, clau;
    };
    for (const Cas c : {Cas{1, 0}, Cas{16, 200}, Cas{31, 255}, Cas{15, -1}}) {
        const QString codificat = CodificaParametresActualitzacio(text, c.dia, c.clau);
        EXPECT_EQ(codificat.size(), 2 + 2 * text.size());
        EXPECT_TRUE(QRegularExpression(QStringLiteral("\\A[0-9A-F]+\\z")).match(codificat).hasMatch());
        EXPECT_EQ(DescodificaParametresActualitzacio(codificat, c.dia), text) << c.dia;
        EXPECT_NE(DescodificaParametresActualitzacio(codificat, c.dia % 31 + 1), text) << c.dia;
    }
    // Key 0x10, day 2: "A" (65) travels as 65 + 16 + 2 = 83 = 0x53.
    EXPECT_EQ(CodificaParametresActualitzacio(QStringLiteral("A"), 2, 0x10), QStringLiteral("1053"));
    EXPECT_EQ(DescodificaParametresActualitzacio(QStringLiteral("1053"), 2), QStringLiteral("A"));
    EXPECT_EQ(DescodificaParametresActualitzacio(QStringLiteral("10z3"), 2), QString());
    EXPECT_EQ(DescodificaParametresActualitzacio(QStringLiteral("105"), 2), QString());
}

TEST(SwitchesActualitzacio, ArgumentFoundInAnyCaseFirstOnly)
{
    EXPECT_EQ(BuscaParametresActualitzacio({"X", "/ACTUALIZA:AB12", "/actualiza:CD"}), QStringLiteral("AB12"));
    EXPECT_EQ(BuscaParametresActualitzacio({"/Actualiza:ff"}), QStringLiteral("ff"));
    EXPECT_EQ(BuscaParametresActualitzacio({"/actualizar:ff", "X"}), QString());
}

TEST(SwitchesActualitzacio, ValidityOfModuleAndProgramOperations)
{
    struct Cas {
        const char* text;
        bool valid;
        tZ72OperacioActualitzacio op;
    };
    const Cas casos[] = {
        {"-oE -s -xPLUDE -dVerificación_Ortográfica -l1 -iINSTMD07", true, topDownloadModul},
        {"-oE -dX", false, topDownloadModul},
        {"-oE -iINST", false, topDownloadModul},
        {" -oF  -s0 -dQ -xQ.EXE -iINST", true, topDownloadPrograma},
        {"-oF -dQ -iINST", false, topDownloadPrograma},
        {"/OF /DQ /XQ.EXE /IINST", true, topDownloadPrograma},
        {"-oX -dQ -xQ.EXE -iINST", false, topCap},
        {"-oF -dQ stop -xQ.EXE -iINST", false, topDownloadPrograma},
    };
    for (const Cas& c : casos) {
        tZ72ParametresActualitzacio p;
        EXPECT_EQ(LlegeixParametresActualitzacio(QString::fromUtf8(c.text), p), c.valid) << c.text;
        EXPECT_EQ(p.GOperacio, c.op) << c.text;
    }
    tZ72ParametresActualitzacio p;
    ASSERT_TRUE(LlegeixParametresActualitzacio(QStringLiteral("-oF -s0 -dGestión_de_Bares -xVQ.EXE -iI -l2 -h1 -v261216 -zVQ"), p));
    EXPECT_TRUE(p.GSilencios);
    EXPECT_FALSE(p.GShow);
    EXPECT_EQ(p.GDescProg, QStringLiteral("Gestión de Bares"));
    EXPECT_EQ(p.GIdioma, 1);
    EXPECT_TRUE(p.EsHistoric);
    EXPECT_EQ(p.GDataProg, QStringLiteral("261216"));
    EXPECT_EQ(p.GLProg2, QStringLiteral("VQ"));
    ASSERT_TRUE(LlegeixParametresActualitzacio(QStringLiteral("-oF -s -dQ -xVQ.EXE -iI -l1 -h0"), p));
    EXPECT_TRUE(p.GShow);
    EXPECT_EQ(p.GIdioma, 0);
    EXPECT_FALSE(p.EsHistoric);
}

TEST(SwitchesActualitzacio, RelaunchSwitchesOfProgramAndModule)
{
    EXPECT_EQ(ParametresActualitzacioPrograma(0, "QUORVA", "Gestión de Restaurantes", "VQ", " quorva-instalador ", 1, "16/12/26"),
              QStringLiteral(" -oF -s -dGestión_de_Restaurantes -xQUORVA.EXE -iquorva-instalador -l1 -zVQ -v261216"));
    EXPECT_EQ(ParametresActualitzacioPrograma(1, "Q", "D", "VQ", "I", 2, "01/02/27"),
              QStringLiteral(" -oF -s0 -dD -xQ.EXE -iI -l2 -zVQ -v270201"));
    EXPECT_EQ(ParametresActualitzacioPrograma(2, "Q", "D", "VQ", "I", 1, "01/02/27"),
              QStringLiteral(" -oF  -dD -xQ.EXE -iI -l1 -zVQ -v270201"));
    EXPECT_EQ(ParametresInstalacioModul("WIMBLUX2024", "Declaraciones 2024", "INSTWLB2024", 1),
              QStringLiteral("-oE -s -xWIMBLUX2024 -dDeclaraciones_2024 -l1 -iINSTWLB2024 -h1"));
    EXPECT_FALSE(ParametresInstalacioModul("PLUDE", "Verificación", "INSTMD07", 1).contains("-h1"));
    // Parsed back, the program switches are valid and keep their fields.
    tZ72ParametresActualitzacio p;
    ASSERT_TRUE(LlegeixParametresActualitzacio(
        ParametresActualitzacioPrograma(2, "QUORVA", "Gestión de Restaurantes", "VQ", "quorva-instalador", 1, "16/12/26"), p));
    EXPECT_FALSE(p.GShow);
    EXPECT_FALSE(p.GSilencios);
    EXPECT_EQ(p.GNomProgEXE, QStringLiteral("QUORVA.EXE"));
    // The relaunch: our executable with an argument list, one update argument.
    const QStringList a = ArgumentsExecucioActualitzacio(QStringLiteral("-oE -dX -iY"));
    ASSERT_EQ(a.size(), 3);
    EXPECT_EQ(a[0], QStringLiteral("--home"));
    EXPECT_TRUE(a[2].startsWith(QStringLiteral("/actualiza:")));
    EXPECT_EQ(DescodificaParametresActualitzacio(a[2].mid(11)), QStringLiteral("-oE -dX -iY"));
}

TEST(ServeiActualitzacio, QueryScrambleRoundTrip)
{
    const QString q = QStringLiteral("rev=261216&prog=QUORVA&prgins=quorva-instalador&esdistr=0&dataexe=20261216&prgll=VQ");
    const QString c = CodificaConsultaActualitzacio(q, QChar('K'));
    EXPECT_EQ(c.size(), 2 * (q.size() + 6));
    EXPECT_TRUE(c.endsWith(QStringLiteral("4B")));
    EXPECT_EQ(c.left(2), QStringLiteral("%1").arg(('r' ^ 'K'), 2, 16, QChar('0')).toUpper());
    EXPECT_EQ(DescodificaConsultaActualitzacio(c), q + QStringLiteral("&rnd=K"));
    const QString r = DescodificaConsultaActualitzacio(CodificaConsultaActualitzacio(QStringLiteral("mod=INSTMD07")));
    EXPECT_TRUE(r.startsWith(QStringLiteral("mod=INSTMD07&rnd=")));
    EXPECT_GE(r.back(), QChar('A'));
    EXPECT_LE(r.back(), QChar('X'));
}

TEST(ServeiActualitzacio, RepliesAndTheirFields)
{
    EXPECT_EQ(CodiRespostaActualitzacio("#Q8#999#"), QStringLiteral("#Q8#999#"));
    EXPECT_EQ(CodiRespostaActualitzacio("#Q8#20#1#2#"), QStringLiteral("#Q8#20#"));
    // 16/12/2026 10:30:00: date word (46 << 9 | 12 << 5 | 16), time word (10 << 11 | 30 << 5).
    const quint32 v = ValorDataHoraDOS(QDateTime(QDate(2026, 12, 16), QTime(10, 30)));
    EXPECT_EQ(DataHoraDOS(v), QDateTime(QDate(2026, 12, 16), QTime(10, 30)));
    const QString resposta = QStringLiteral("#Q8#21#%1#%2#%3#%4#S#N#QUORVA261216.EXE#NOT21000101#")
                                 .arg(v & 0xFF).arg((v >> 8) & 0xFF).arg((v >> 16) & 0xFF).arg(v >> 24);
    const auto r = ParsejaRespostaRevisio(resposta);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->NovaData, v);
    EXPECT_TRUE(r->MostrarCorrecciones);
    EXPECT_FALSE(r->MostrarMejoras);
    EXPECT_EQ(r->GNomInstReal, QStringLiteral("QUORVA261216"));
    EXPECT_EQ(r->GNomTexte, QStringLiteral("NOT21000101"));
    EXPECT_EQ(DataNotaInformativa(r->GNomTexte), QDate(2100, 1, 1));
    EXPECT_FALSE(DataNotaInformativa(QStringLiteral("NOT2026121")).isValid());
    for (const char* dolent : {"#Q8#20#1#2#x#4#S#S#Q.EXE##", "#Q8#20#1#2#3#256#S#S#Q.EXE##", "#Q8#20#1#2#3#4#S#S#../Q.EXE##",
                               "#Q8#20#1#2#3#4#S#S#a/b.EXE##", "#Q8#20#1#2#3#4#S#S#Q.EXE#../../N#", "#Q8#20#1#2#"})
        EXPECT_FALSE(ParsejaRespostaRevisio(QString::fromLatin1(dolent))) << dolent;
    EXPECT_EQ(ParsejaRespostaModul("#Q8#10#INSTMD07_2.EXE#"), QStringLiteral("INSTMD07_2"));
    EXPECT_EQ(ParsejaRespostaModul("#Q8#10#..\\x.EXE#"), QString());
}

TEST(ServeiActualitzacio, RemainingTimeText)
{
    struct Cas {
        qint64 segons;
        int idioma;
        const char* text;
    };
    const Cas casos[] = {
        {7200, 0, "2 horas 0 minutos"},  // no seconds part for 0 seconds
        {3600 + 60 + 1, 0, "1 hora 1 minuto 1 segundo"},
        {3 * 3600 + 5 * 60 + 7, 1, "3 hores 5 minuts 7 segons"},
        {61, 0, " 1 minuto 1 segundo"},
        {120, 0, " 2 minutos"},
        {1, 0, " 1 segundo"},
        {45, 1, " 45 segons"},
    };
    for (const Cas& c : casos)
        EXPECT_EQ(TextTempsRestant(c.segons, c.idioma), QString::fromUtf8(c.text)) << c.segons;
    EXPECT_FALSE(SegonsRestants(5000, 1000, 0));
    EXPECT_FALSE(SegonsRestants(5000, 0, 0));
    EXPECT_EQ(*SegonsRestants(10000, 1000, 500), 11);
    EXPECT_EQ(*SegonsRestants(10000, 1000, 1000), 1);
    EXPECT_TRUE(EspaiSuficientDescarrega(314572800));
    EXPECT_FALSE(EspaiSuficientDescarrega(314572799));
}

TEST(ServeiActualitzacio, HistoryLogAndOwnerOnlyDownloadFolder)
{
    testsupport::TempInstallRoot root;
    EXPECT_FALSE(GravaHistorial(QStringLiteral("   "), QDate(2026, 12, 16)));
    EXPECT_TRUE(GravaHistorial(QStringLiteral("#Q8#999#"), QDate(2026, 12, 16)));
    EXPECT_TRUE(GravaHistorial(QStringLiteral("#Q8#77#ñ"), QDate(2026, 12, 17)));
    QFile f(root.file("HISTEAN.TXT"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("\r\nR_INT (16/12/26) : #Q8#999#\r\n\r\n\r\nR_INT (17/12/26) : #Q8#77#\xf1\r\n\r\n"));

    ASSERT_TRUE(QDir().mkpath(root.file("Q8DOWNLOAD.TMP")));
    QFile vell(root.file("Q8DOWNLOAD.TMP/VELL.EXE"));
    ASSERT_TRUE(vell.open(QIODevice::WriteOnly));
    vell.close();
    ASSERT_TRUE(PreparaCarpetaDescarrega());
    EXPECT_TRUE(QDir(root.file("Q8DOWNLOAD.TMP")).isEmpty());
    EXPECT_EQ(QFile::permissions(root.file("Q8DOWNLOAD.TMP")).toInt() & 0x0077, 0) << "group and others have no access";
}

TEST(ServeiActualitzacio, ProxyPasswordNeverStaysInTheClear)
{
    testsupport::TempInstallRoot root;
    SetFitxerClauInstallacio(root.file("private/quorva.key"));
    EXPECT_FALSE(LlegeixConfiguracioProxy().Existeix);
    {
        QFile f(root.file("PROXY.INI"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[proxy]\nservidor = proxy.local \nport=8x\nusuario=ana\nclave=secreto\n");
    }
    tZ72ConfiguracioProxy p = LlegeixConfiguracioProxy();
    EXPECT_TRUE(p.Existeix);
    EXPECT_EQ(p.Servidor, QStringLiteral("proxy.local"));
    EXPECT_EQ(p.Port, 0) << "a port that is not a number reads as 0";
    EXPECT_EQ(p.Clau, QStringLiteral("secreto"));
    QFile f(root.file("PROXY.INI"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_FALSE(f.readAll().contains("secreto"));
    EXPECT_EQ(LlegeixConfiguracioProxy().Clau, QStringLiteral("secreto"));
    p.Clau = QStringLiteral("otra");
    p.Port = 3128;
    ASSERT_TRUE(GravaConfiguracioProxy(p));
    EXPECT_EQ(LlegeixConfiguracioProxy().Clau, QStringLiteral("otra"));
    EXPECT_EQ(LlegeixConfiguracioProxy().Port, 3128);
    SetFitxerClauInstallacio(QString());
}

TEST(Instaladors, TrailerFoundInTheLastBytes)
{
    testsupport::TempInstallRoot root;
    const QDateTime data(QDate(2026, 12, 16), QTime(8, 0));
    // The trailer written by Python's struct, behind 30 KiB of other bytes.
    const QString path = root.file("INST.EXE");
    QProcess py;
    py.start("python3", {"-c",
                         "import struct,sys\n"
                         "m=b'D128ADB6-5153-476A-B4FD-BE7158FC8F19'\n"
                         "d=((2026-1980)<<9|12<<5|16)<<16|(8<<11)\n"
                         "t=bytes([len(m)])+m+bytes(392-1-len(m))+struct.pack('<I',d)\n"
                         "open(sys.argv[1],'wb').write(b'z'*30000+t+b'q'*10)\n",
                         path});
    ASSERT_TRUE(py.waitForFinished(10000));
    ASSERT_EQ(py.exitCode(), 0);
    const auto m = ObreInstaladorAmbMarca(path);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->Data(), data);
    // No marker, a marker without its length byte, a missing file.
    EscriuInstalador(root.file("SENSE.EXE"), ScriptInstalador("x"), {});
    EXPECT_FALSE(ObreInstaladorAmbMarca(root.file("SENSE.EXE")));
    QFile f(root.file("LLARG.EXE"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray("\x05") + kMarcaInstalador + QByteArray(400, '\0'));
    f.close();
    EXPECT_FALSE(ObreInstaladorAmbMarca(root.file("LLARG.EXE")));
    EXPECT_FALSE(ObreInstaladorAmbMarca(root.file("NO.EXE")));
    EscriuInstalador(root.file("AMB.EXE"), ScriptInstalador("x", data), {});
    ASSERT_TRUE(ObreInstaladorAmbMarca(root.file("AMB.EXE")));
    EXPECT_EQ(ObreInstaladorAmbMarca(root.file("AMB.EXE"))->Data(), data);
}

TEST(Instaladors, OnlyAGoodSignatureRuns)
{
    testsupport::TempInstallRoot root;
    const QByteArray privada = CreaClaus(root.file("clau.pem"));
    const QByteArray altra = CreaClaus(root.file("altra.pem"));
    const QByteArray contingut = ScriptInstalador(root.file("marca.txt"));
    struct Cas {
        const char* nom;
        QByteArray signa;      // key the ".sig" is made with (empty: none)
        bool manipula;         // a byte changed after signing
        const char* clau;      // public key file
        tZ72ResultatSignatura esperat;
    };
    const Cas casos[] = {
        {"bo", privada, false, "clau.pem", rsCorrecta},
        {"manipulat", privada, true, "clau.pem", rsIncorrecta},
        {"sense_signar", {}, false, "clau.pem", rsSenseSignatura},
        {"altra_clau", altra, false, "clau.pem", rsIncorrecta},
        {"sense_clau", privada, false, "", rsSenseClau},
        {"clau_inexistent", privada, false, "cap.pem", rsSenseClau},
    };
    for (const Cas& c : casos) {
        const QString path = root.file(QString::fromLatin1(c.nom) + ".EXE");
        EscriuInstalador(path, contingut, c.signa);
        if (c.manipula) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            f.seek(12);
            f.write("Z");
        }
        const QString clau = *c.clau ? root.file(QString::fromLatin1(c.clau)) : QString();
        QFile::remove(root.file("marca.txt"));
        tZ72ResultatSignatura r = rsSenseInstalador;
        const bool executat = ExecutaInstaladorVerificat(path, {"/RUN"}, clau, &r);
        EXPECT_EQ(r, c.esperat) << c.nom;
        EXPECT_EQ(executat, c.esperat == rsCorrecta) << c.nom;
        if (c.esperat == rsCorrecta) {
            for (int i = 0; i < 100 && !QFile::exists(root.file("marca.txt")); ++i)
                QThread::msleep(50);
            QFile m(root.file("marca.txt"));
            ASSERT_TRUE(m.open(QIODevice::ReadOnly)) << c.nom;
            EXPECT_EQ(m.readAll().trimmed(), QByteArray("/RUN"));
        } else {
            QThread::msleep(200);
            EXPECT_FALSE(QFile::exists(root.file("marca.txt"))) << c.nom;
            EXPECT_FALSE(TextResultatSignatura(r, 0).isEmpty());
        }
    }
    // A base64 signature is read as well.
    const QString path = root.file("b64.EXE");
    EscriuInstalador(path, contingut, {});
    QFile s(FitxerSignatura(path));
    ASSERT_TRUE(s.open(QIODevice::WriteOnly));
    s.write(Signa(privada, contingut).toBase64() + "\n");
    s.close();
    EXPECT_EQ(VerificaSignaturaInstalador(path, root.file("clau.pem")), rsCorrecta);
}

TEST(ModulsNecessaris, MissingModulesByFlags)
{
    testsupport::TempInstallRoot root;
    const QString eina = root.file("AutoFirmaCommandLine.exe");
    QFile(eina).open(QIODevice::WriteOnly);
    ASSERT_TRUE(QDir().mkpath(root.file("jvm/jre6/bin")));
    QFile(root.file("jvm/jre6/bin/java")).open(QIODevice::WriteOnly);
    ASSERT_TRUE(QDir().mkpath(root.file("jvm/jre1.5.0/bin")));
    QFile(root.file("jvm/jre1.5.0/bin/java")).open(QIODevice::WriteOnly);
    QFile(root.file("WIMBLUX2017.EXE")).open(QIODevice::WriteOnly);
    tZ72EntornModuls senseRes;
    senseRes.CarpetaArrel = root.path();
    tZ72EntornModuls tot = senseRes;
    tot.DiccionariInstallat = true;
    tot.EinaSignatura = eina;
    tot.ProgramaAssistencia = eina;
    tot.ProgramaJava = root.file("jvm/jre6/bin/java");
    DataMinimaAssistenciaRemota = QStringLiteral("20200101");
    auto codis = [](const QList<tZ72ModulNecessari>& l) {
        QStringList c;
        for (const auto& m : l)
            c << m.Codi;
        return c.join(',');
    };
    struct Cas {
        int flags;
        const char* esperat;
    };
    const Cas casos[] = {
        {2 | 1, "MD07"},   // with the dictionaries, remote assistance is not examined
        {1, "MR01"},
        {4, "MR00"},
        {16, "MD11"},
        {32, ""},          // TLS is always there
        {1 << 6, "WLB2016"},
        {1 << 7, ""},      // WIMBLUX2017.EXE exists
        {(1 << 8) | (1 << 9), "WLB2018"},  // the lowest bit only
    };
    for (const Cas& c : casos)
        EXPECT_EQ(codis(ModulsQueFalten(c.flags, senseRes, 1)), QString::fromLatin1(c.esperat)) << c.flags;
    // What a configured workstation has.
    EXPECT_EQ(codis(ModulsQueFalten(2 | 4 | 32, tot, 1)), QString());
    EXPECT_EQ(codis(ModulsQueFalten(1, tot, 1)), QString()) << "a program dated today is newer than 2020";
    DataMinimaAssistenciaRemota = QStringLiteral("29991231");
    EXPECT_EQ(codis(ModulsQueFalten(1, tot, 1)), QStringLiteral("MR01"));
    DataMinimaAssistenciaRemota.clear();
    // A folder named jre6 is version 6, newer than "1.6"; jre1.5.0 is older.
    EXPECT_EQ(DonaVersioJava(root.file("jvm/jre6/bin/java")), QStringLiteral("6"));
    tZ72EntornModuls vell = tot;
    vell.ProgramaJava = root.file("jvm/jre1.5.0/bin/java");
    EXPECT_EQ(codis(ModulsQueFalten(4, vell, 1)), QStringLiteral("MR00"));
    // Lines and the dialog's rows.
    const auto un = ModulsQueFalten(2, senseRes, 2);
    ASSERT_EQ(un.size(), 1);
    EXPECT_EQ(un[0].Linia, QStringLiteral("PLUDE - Diccionaris Verificació Ortogràfica"));
    auto text = [](int id) { return QStringLiteral("T%1 %2").arg(id).arg(QStringLiteral("%1")); };
    EXPECT_EQ(FilesDialegModuls(un, text),
              QStringList({"T3601 %1", "T3603 Verificación Ortográfica", "      {b}- PLUDE - Diccionaris Verificació Ortogràfica{n}", "T3604 %1"}));
    const auto wlb = ModulsQueFalten(1 << 6, senseRes, 1);
    EXPECT_EQ(FilesDialegModuls(wlb, text).at(1), QStringLiteral("T3605 2016"));
    EXPECT_EQ(FilesDialegModuls(ModulsQueFalten(2 | 4 | 16, senseRes, 1), text).size(), 6);
}

TEST(XarxaLocal, LoopbackAndUnresolvedHosts)
{
    struct Cas {
        const char* ip;
        const char* host;
    };
    for (const Cas c : {Cas{"", "127.0.0.1"}, Cas{"servidor/24165:C:\\DATOS", "servidor"},
                        Cas{"pre#10.0.0.5:3306\x01usu\x01" "clau", "10.0.0.5"}, Cas{"a#b%db.local:3307", "db.local"}})
        EXPECT_EQ(HostServidorDades(QString::fromLatin1(c.ip)), QString::fromLatin1(c.host)) << c.ip;
    bool loopback = false;
    EXPECT_TRUE(EsServidorXarxaLocal("127.0.0.1", loopback));
    EXPECT_TRUE(loopback);
    EXPECT_FALSE(EsServidorXarxaLocal("0.0.0.0", loopback));
    EXPECT_FALSE(loopback);
    EXPECT_FALSE(EsServidorXarxaLocal("no-such-host.invalid", loopback));
    EXPECT_FALSE(EsServidorXarxaLocal("203.0.113.9", loopback)) << "a documentation address is on no local network";
}

}  // namespace
