/*
 * Checks the functions behind the terminal settings: copying and deleting user formats, listing
 * and editing devices and their escape sequences, restoring layouts, guarding the invoicing mode
 * and judging single fields. The parameterised tests share a fixture built on the company one:
 * they seed tables with SQL, call a function on the common or the company connection and read the
 * rows back. Steps inside a test build on the rows left by earlier steps, so their order matters.
 * The plain tests at the end use no database and work from small tables of cases or a PPD file
 * written on the spot.
 */
#include "EmpresaProva.h"
#include "VQ.Operacions.MantenimentTerminal_B.h"

#include <QFile>
#include <QProcess>

using empresaprova::EmpresaProva;

namespace {

// Prefix of the names the format functions work out: with source VETKPROPIO the group in
// DOCUMENTOS is KD_FMT_VETK, and built-in VETK01 is the archive entry KDVETK01.docifr.
const QString kModul = QStringLiteral("KD");

// Adds access to the common connection, where formats, devices and users are kept; tests on
// invoicing use the company connection of the base class instead.
class MantenimentTerminal : public EmpresaProva {
protected:
    dal::Connection& Comu() { return context.ConnexioComu(); }

    // Gives the first column of the first row. A query that fails and one without rows both give
    // an invalid QVariant, which toInt() turns into 0 and toString() into an empty text. Values go
    // in as bound parameters, so a name like O'NEIL needs no escaping.
    QVariant ValorComu(const QString& sql, const QVariantMap& parametres = {})
    {
        dal::Query q(Comu(), sql);
        for (auto it = parametres.begin(); it != parametres.end(); ++it)
            q.SetParam(it.key(), it.value());
        if (!q.Open() || q.Eof())
            return {};
        return q.Value(0);
    }
    // A fatal assertion needs a function returning void, and it leaves this helper only: the
    // calling test records the failure and goes on with its next line.
    void ExecutaComu(const QString& sql)
    {
        ASSERT_TRUE(Comu().ExecSQL(sql)) << Comu().LastError().message.toStdString();
    }
    // Builds the workbook of built-in devices afresh in the test's temporary folder and returns
    // its path. The check is EXPECT because ASSERT cannot be used in a function that returns a
    // value.
    QString Llibre()
    {
        const QString fitxer = root.file(QStringLiteral("VQDSPNN.XLS"));
        QProcess p;
        p.start(testsupport::DebianPython(), {testsupport::SourceDir() + QStringLiteral("/scripts/make-device-workbook"), fitxer});
        EXPECT_TRUE(p.waitForFinished(20000) && p.exitCode() == 0) << p.readAllStandardError().toStdString();
        return fitxer;
    }
};

}  // namespace

// A user format is copied from a stored one, then the copy again; names are checked first and a
// taken name changes nothing. A name with a quote is bound, never pasted into the statement.
TEST_P(MantenimentTerminal, UserFormatsAreCopiedCheckedAndDeleted)
{
    ExecutaComu(QStringLiteral("INSERT INTO DOCUMENTOS (D_GRUPO, D_NOMBRE, D_USUARIO, D_DOCUMENTO) "
                               "VALUES ('KD_FMT_VETK', 'PROPIO', 'X', '<informe>original</informe>')"));
    QString resposta;
    struct Cas {
        const char* origen;
        const char* nom;
        tVQResultatNouFormat esperat;
    };
    // The cases run in this order on the same table: COPIA, made by the sixth, is the source of
    // the seventh, and the last one finds PROPIO taken by the seeded row. Three blanks count as an
    // empty name, and "master" is refused anywhere in the name and in any case.
    const Cas casos[] = {
        {"VETKPROPIO", "   ", nfNomBuit},
        {"VETKPROPIO", "mi Master", nfNomMaster},
        {"VETKPROPIO", "MASTERS", nfNomMaster},
        {"VETKPROPIO", "xmAsTeRx", nfNomMaster},
        {"VETKNOEXISTE", "COPIA", nfOrigenNoTrobat},
        {"VETKPROPIO", "COPIA", nfCreat},
        {"VETKCOPIA", "O'NEIL", nfCreat},
        {"VETKCOPIA", "PROPIO", nfNomRepetit},
    };
    for (const Cas& c : casos)
        EXPECT_EQ(CreaFormatUsuari(Comu(), kModul, QString::fromLatin1(c.origen), false, QString::fromLatin1(c.nom),
                                   QStringLiteral("X"), QString(), resposta),
                  c.esperat)
            << c.origen << " -> " << c.nom;
    // The last case was refused, yet the answer is still that of the creation before it: a refusal
    // for a repeated name leaves the text alone. The answer is the source's four-letter type
    // followed by the new name.
    EXPECT_EQ(resposta, QStringLiteral("VETKO'NEIL"));
    // The seeded row plus the two copies; the six refused cases added none.
    EXPECT_EQ(ValorComu(QStringLiteral("SELECT COUNT(*) FROM DOCUMENTOS")).toInt(), 3);
    // This text went through two copies, PROPIO to COPIA to O'NEIL, and must come out unchanged.
    EXPECT_EQ(ValorComu(QStringLiteral("SELECT D_DOCUMENTO FROM DOCUMENTOS WHERE D_NOMBRE=:N"), {{"N", "O'NEIL"}}).toString(),
              QStringLiteral("<informe>original</informe>"));
    EXPECT_EQ(ValorComu(QStringLiteral("SELECT D_USUARIO FROM DOCUMENTOS WHERE D_NOMBRE=:N"), {{"N", "COPIA"}}).toString().trimmed(),
              QStringLiteral("X"));

    // Deleting by the stored value removes that row only; a master value deletes nothing.
    EXPECT_FALSE(EsborraFormatUsuari(Comu(), kModul, QStringLiteral("MVETK01")));
    // A stored value is a letter for the origin, F for a user format and M for a master one, then
    // the type and the name: F + VETK + O'NEIL.
    ASSERT_TRUE(EsborraFormatUsuari(Comu(), kModul, QStringLiteral("FVETKO'NEIL")));
    EXPECT_EQ(ValorComu(QStringLiteral("SELECT COUNT(*) FROM DOCUMENTOS")).toInt(), 2);
    // Everything after FVETK is taken as the name. No row bears it, so nothing goes, and the call
    // still returns true: true does not mean that a row was deleted.
    ASSERT_TRUE(EsborraFormatUsuari(Comu(), kModul, QStringLiteral("FVETKPROPIO' OR '1'='1")));
    EXPECT_EQ(ValorComu(QStringLiteral("SELECT COUNT(*) FROM DOCUMENTOS")).toInt(), 2);
}

// A stored format with "Descripción" and "€" in it (as the list engine writes texts: ASCII, other
// characters as #codes) is copied byte for byte on every engine.
TEST_P(MantenimentTerminal, AFormatWithAccentsAndTheEuroIsCopiedByteForByte)
{
    // 243 and 8364 are the Unicode numbers of ó and €. Since the text itself is plain ASCII,
    // fromLatin1 on the way in and toUtf8 on the way out give the same bytes. The line ends are
    // part of the comparison.
    const QByteArray format("object tLLDocument\r\n  Titulo = 'Descripci'#243'n 12,50 '#8364\r\nend\r\n");
    ASSERT_TRUE(Comu().ExecSQL(QStringLiteral("INSERT INTO DOCUMENTOS (D_GRUPO, D_NOMBRE, D_USUARIO, D_DOCUMENTO) "
                                              "VALUES ('KD_FMT_VETK', 'PROPIO', 'X', :D)"),
                               {{QStringLiteral("D"), QString::fromLatin1(format)}}))
        << Comu().LastError().message.toStdString();
    QString resposta;
    ASSERT_EQ(CreaFormatUsuari(Comu(), kModul, QStringLiteral("VETKPROPIO"), false, QStringLiteral("COPIA"), QStringLiteral("X"),
                               QString(), resposta),
              nfCreat);
    for (const char* nom : {"PROPIO", "COPIA"}) {
        const QVariant v = ValorComu(QStringLiteral("SELECT D_DOCUMENTO FROM DOCUMENTOS WHERE D_NOMBRE=:N"), {{"N", nom}});
        // The document column may arrive as bytes or as text depending on the engine, so both are
        // brought to bytes before comparing.
        EXPECT_EQ(v.typeId() == QMetaType::QByteArray ? v.toByteArray() : v.toString().toUtf8(), format) << nom;
    }
}

// A built-in format is copied from the master archive of the installation.
TEST_P(MantenimentTerminal, ABuiltInFormatIsCopiedFromTheMasterArchive)
{
    const QString arxiu = root.file(QStringLiteral("vqlrm.zip"));
    QProcess p;
    // Writes an archive with a single entry, for built-in format VETK01, so that VETK02 below has
    // no source to be found.
    p.start(testsupport::DebianPython(),
            {QStringLiteral("-c"),
             QStringLiteral("import sys,zipfile\nz=zipfile.ZipFile(sys.argv[1],'w')\nz.writestr('KDVETK01.docifr','<m/>')\nz.close()"),
             arxiu});
    ASSERT_TRUE(p.waitForFinished(20000) && p.exitCode() == 0);
    QString resposta;
    EXPECT_EQ(CreaFormatUsuari(Comu(), kModul, QStringLiteral("VETK02"), true, QStringLiteral("NUEVO"), QStringLiteral("X"),
                               arxiu, resposta),
              nfOrigenNoTrobat);
    ASSERT_EQ(CreaFormatUsuari(Comu(), kModul, QStringLiteral("VETK01"), true, QStringLiteral("NUEVO"), QStringLiteral("X"),
                               arxiu, resposta),
              nfCreat);
    EXPECT_EQ(resposta, QStringLiteral("VETKNUEVO"));
    // The query names no format and reads the first row of the group. That is enough because the
    // failed copy of VETK02 stored nothing, leaving NUEVO as the one row there.
    EXPECT_EQ(ValorComu(QStringLiteral("SELECT D_DOCUMENTO FROM DOCUMENTOS WHERE D_GRUPO='KD_FMT_VETK'")).toString(),
              QStringLiteral("<m/>"));
}

// The device lists: user devices of the kind first, then the built-in ones of the workbook; a new
// device's name is refused when empty, equal to its source or taken by either list.
TEST_P(MantenimentTerminal, DevicesAreListedCheckedCreatedEditedAndDeleted)
{
    const QString llibre = Llibre();
    ExecutaComu(QStringLiteral("INSERT INTO CFGDSP (D_CODIGO, D_DESCRIP, D_INICIO) VALUES ('C', 'DMI CAJON', '1')"));
    // A device of another kind: it must stay out of the list for C, and its name OTRO must remain
    // free for a new device of kind C.
    ExecutaComu(QStringLiteral("INSERT INTO CFGDSP (D_CODIGO, D_DESCRIP, D_INICIO) VALUES ('V', 'DOTRO', '2')"));
    tVQEntradesCombo e;
    ASSERT_TRUE(AfegeixDispositius(e, QLatin1Char('C'), Comu(), llibre));
    // Valors and Textos run in parallel: the value carries the origin letter, D for a user device
    // and M for a built-in one, and the text is the same name without it.
    EXPECT_EQ(e.Valors, (QStringList{QStringLiteral("DMI CAJON"), QStringLiteral("MCAJON ESC/POS"), QStringLiteral("MCAJON ESC/POS 2")}));
    EXPECT_EQ(e.Textos, (QStringList{QStringLiteral("MI CAJON"), QStringLiteral("CAJON ESC/POS"), QStringLiteral("CAJON ESC/POS 2")}));

    struct Cas {
        const char* descripcio;
        int esperat;
    };
    // 56502 answers a blank name and 56503 one that equals the source or is already listed. MI
    // CAJON is taken by the user's table and CAJON ESC/POS 2 by the workbook.
    const Cas casos[] = {{"  ", 56502}, {"CAJON ESC/POS", 56503}, {"MI CAJON", 56503},
                         {"CAJON ESC/POS 2", 56503}, {"NUEVO", 0}, {"OTRO", 0}};
    for (const Cas& c : casos)
        EXPECT_EQ(ComprovaNouDispositiu(QLatin1Char('C'), QString::fromLatin1(c.descripcio), QStringLiteral("CAJON ESC/POS"),
                                        Comu(), llibre),
                  c.esperat)
            << c.descripcio;

    // A new device starts from the built-in sequences, is edited and deleted.
    QStringList escapes;
    // The flag chooses where the sequences are read: true takes the workbook's device, false the
    // user's row in CFGDSP.
    ASSERT_TRUE(LlegeixEscapesDispositiu(QLatin1Char('C'), QStringLiteral("MCAJON ESC/POS"), true, Comu(), llibre, escapes));
    ASSERT_EQ(escapes.size(), 14);
    // Sequences are byte values in decimal separated by commas: 27,64 is ESC @, which initialises
    // the device, and 27,112,0,25,250 is ESC p, the pulse that opens the drawer.
    EXPECT_EQ(escapes[1], QStringLiteral("27,64"));
    EXPECT_EQ(escapes[3], QStringLiteral("27,112,0,25,250"));
    // The blanks around the sequence must be gone when it is read back.
    escapes[3] = QStringLiteral("  27,112,1,50,50  ");
    // Saving takes the bare name, while reading and deleting take the stored value with its D. The
    // flag before the connection tells a new row (true) from a change to an existing one (false).
    ASSERT_TRUE(GravaEscapesDispositiu(QLatin1Char('C'), QStringLiteral("CAJON D'ABAJO"), escapes, true, Comu()));
    QStringList llegits;
    ASSERT_TRUE(LlegeixEscapesDispositiu(QLatin1Char('C'), QStringLiteral("DCAJON D'ABAJO"), false, Comu(), llibre, llegits));
    EXPECT_EQ(llegits[3], QStringLiteral("27,112,1,50,50"));
    EXPECT_EQ(llegits[1], QStringLiteral("27,64"));
    // The same name again is a taken key: nothing is added.
    EXPECT_FALSE(GravaEscapesDispositiu(QLatin1Char('C'), QStringLiteral("CAJON D'ABAJO"), escapes, true, Comu()));
    // The first additional sequence takes 200 characters.
    llegits[11] = QString(200, QLatin1Char('7'));
    ASSERT_TRUE(GravaEscapesDispositiu(QLatin1Char('C'), QStringLiteral("CAJON D'ABAJO"), llegits, false, Comu()));
    ASSERT_TRUE(LlegeixEscapesDispositiu(QLatin1Char('C'), QStringLiteral("DCAJON D'ABAJO"), false, Comu(), llibre, escapes));
    EXPECT_EQ(escapes[11].size(), 200);
    // With an empty source name, 56503 can come here only from the name being listed already.
    EXPECT_EQ(ComprovaNouDispositiu(QLatin1Char('C'), QStringLiteral("CAJON D'ABAJO"), QString(), Comu(), llibre), 56503);

    EXPECT_FALSE(EsborraDispositiu(QLatin1Char('C'), QStringLiteral("MCAJON ESC/POS"), Comu()));
    ASSERT_TRUE(EsborraDispositiu(QLatin1Char('C'), QStringLiteral("DCAJON D'ABAJO"), Comu()));
    // The seeded MI CAJON and OTRO are left.
    EXPECT_EQ(ValorComu(QStringLiteral("SELECT COUNT(*) FROM CFGDSP")).toInt(), 2);
    EXPECT_FALSE(LlegeixEscapesDispositiu(QLatin1Char('C'), QStringLiteral("DCAJON D'ABAJO"), false, Comu(), llibre, escapes));

    // Without a workbook the user devices are still listed, and the failure is told.
    tVQEntradesCombo sense;
    // False comes with a list already partly filled, so a caller must not read it as "no devices".
    EXPECT_FALSE(AfegeixDispositius(sense, QLatin1Char('C'), Comu(), root.file(QStringLiteral("NOHAY.XLS"))));
    EXPECT_EQ(sense.Valors, QStringList{QStringLiteral("DMI CAJON")});
}

// Restoring or copying a layout touches the column of the chosen kind only.
TEST_P(MantenimentTerminal, LayoutsAreRestoredAndCopiedPerKind)
{
    ExecutaComu(QStringLiteral("INSERT INTO USUARIOS (U_CODIGO, U_NOMBRE) VALUES ('ORIGEN', 'Origen')"));
    ExecutaComu(QStringLiteral("UPDATE USUARIOS SET U_TPTTAC='tactil-o', U_TPTDMH='horitz-o', U_TPTDMV='vert-o' "
                               "WHERE U_CODIGO='ORIGEN'"));
    // This adds no row: user X must already exist, or the reads below would come back empty.
    ExecutaComu(QStringLiteral("UPDATE USUARIOS SET U_TPTTAC='tactil-x', U_TPTDMH='horitz-x', U_TPTDMV='vert-x' "
                               "WHERE U_CODIGO='X'"));
    // A column name cannot be a bound parameter, so it is placed in the statement's text; the
    // callers here pass literals.
    auto columna = [this](const char* col) {
        return ValorComu(QStringLiteral("SELECT %1 FROM USUARIOS WHERE U_CODIGO='X'").arg(QString::fromLatin1(col))).toString();
    };
    // The source user goes before the target. H stands for U_TPTDMH, T for U_TPTTAC and V for
    // U_TPTDMV; each step also looks at a column that must not move.
    ASSERT_TRUE(CopiaTPV(Comu(), QStringLiteral("H"), QStringLiteral("ORIGEN"), QStringLiteral("X")));
    EXPECT_EQ(columna("U_TPTDMH"), QStringLiteral("horitz-o"));
    EXPECT_EQ(columna("U_TPTTAC"), QStringLiteral("tactil-x"));
    EXPECT_EQ(columna("U_TPTDMV"), QStringLiteral("vert-x"));
    ASSERT_TRUE(RestauraTPV(Comu(), QStringLiteral("T"), QStringLiteral("X")));
    EXPECT_TRUE(columna("U_TPTTAC").isEmpty());
    EXPECT_EQ(columna("U_TPTDMV"), QStringLiteral("vert-x"));
    ASSERT_TRUE(RestauraTPV(Comu(), QStringLiteral("V"), QStringLiteral("X")));
    EXPECT_TRUE(columna("U_TPTDMV").isEmpty());
    // Restoring X's layout leaves the same column of the other user as it was.
    EXPECT_EQ(ValorComu(QStringLiteral("SELECT U_TPTDMV FROM USUARIOS WHERE U_CODIGO='ORIGEN'")).toString(),
              QStringLiteral("vert-o"));
}

// The invoicing mode cannot change with an open ticket document, nor leave global invoicing
// while tickets wait to be grouped.
TEST_P(MantenimentTerminal, InvoicingModeChangesAreRefusedWhileTicketsArePending)
{
    CreaVenedorZero();
    Executa("INSERT INTO KDSEC (S_NUMERO,S_NOMBRE,S_FAMILIA) VALUES (0,'GENERAL',1)");
    EXPECT_FALSE(HiHaTickets(Empresa()));
    // The current mode goes first and the wanted one second; G is global invoicing.
    EXPECT_EQ(ComprovaCanviFacturacio(Empresa(), QStringLiteral("G"), QStringLiteral("I")), 0);
    Executa("INSERT INTO KDTIK (T_NUMERO, T_LINEA, T_FECHA, T_VEN_CAM, T_ACUMULAD) VALUES (7, 1, '2026-02-01', 0, 'N')");
    EXPECT_TRUE(HiHaTickets(Empresa()));
    EXPECT_EQ(ComprovaCanviFacturacio(Empresa(), QStringLiteral("G"), QStringLiteral("I")), 51239);
    EXPECT_EQ(ComprovaCanviFacturacio(Empresa(), QStringLiteral("I"), QStringLiteral("G")), 0);
    EXPECT_EQ(ComprovaCanviFacturacio(Empresa(), QStringLiteral("G"), QStringLiteral("G")), 0);
    // Once marked as grouped the ticket no longer counts, so the refusals below come from the open
    // document alone.
    Executa("UPDATE KDTIK SET T_ACUMULAD='S'");
    EXPECT_EQ(ComprovaCanviFacturacio(Empresa(), QStringLiteral("G"), QStringLiteral("I")), 0);
    Executa("INSERT INTO KDTPV (V_NUM_CAP,V_TIP_DOC,V_ESTADO,V_MESA,V_CLIENTE,V_VEN_CAM,V_TOTAL,V_NUM_DOC) VALUES "
            "(90,'T','R',8,NULL,0,0,0)");
    // An open ticket document blocks both directions, with its own code.
    EXPECT_EQ(ComprovaCanviFacturacio(Empresa(), QStringLiteral("G"), QStringLiteral("I")), 51229);
    EXPECT_EQ(ComprovaCanviFacturacio(Empresa(), QStringLiteral("I"), QStringLiteral("G")), 51229);
}

// TEST_P bodies run only when instantiated; this does it for the fixture's tests with the database
// engines.
EMPRESA_PROVA_MOTORS(MantenimentTerminal);

// Which controls of a device row take input.
TEST(FilaDispositiu, PortAndSettingsFollowTheDeviceAndThePort)
{
    struct Cas {
        bool triat, pasarela, bascula, tePort;
        int port;
        bool portActiu, cfgActiva;
    };
    // The port is a position in the combo: COM1 is 4 and COM9 is 12, so COMn is n + 3, and 13 is
    // already a printer. Settings open for a serial port, and also at position 0 for a network
    // scale or a device without a port combo.
    const Cas casos[] = {
        {false, false, false, true, 0, false, false},  // nothing chosen
        {true, false, false, true, 4, true, true},     // drawer on COM1
        {true, false, false, true, 12, true, true},    // COM9
        {true, false, false, true, 2, true, false},    // parallel port
        {true, false, false, true, 13, true, false},   // a printer by name
        {true, false, true, true, 0, false, true},     // network scale
        {true, true, false, false, 0, false, true},    // card gateway
        {true, false, false, false, 0, false, true},   // card device: no port combo
    };
    for (const Cas& c : casos) {
        const tVQEstatFilaDispositiu e = EstatFilaDispositiu(c.triat, c.pasarela, c.bascula, c.tePort, c.port);
        EXPECT_EQ(e.PortActiu, c.portActiu) << c.port;
        EXPECT_EQ(e.ConfiguracioActiva, c.cfgActiva) << c.port;
    }
}

// The trays of a printer come from its PPD's InputSlot choices; a row lists its own printer's.
TEST(SafatesImpressora, InputSlotChoicesOfAPpdAndThePrinterOfARow)
{
    testsupport::TempInstallRoot root;
    const QString ppd = root.file(QStringLiteral("prova.ppd"));
    QFile f(ppd);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The Manual choice has no text after a slash, so its keyword is what gets listed, while
    // Upper/Upper Tray gives "Upper Tray".
    f.write("*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n*LanguageVersion: English\n"
            "*LanguageEncoding: ISOLatin1\n*PCFileName: \"PROVA.PPD\"\n*Manufacturer: \"Prova\"\n*Product: \"(Prova)\"\n"
            "*ModelName: \"Prova\"\n*ShortNickName: \"Prova\"\n*NickName: \"Prova\"\n*PSVersion: \"(3010) 0\"\n"
            "*OpenUI *InputSlot/Media Source: PickOne\n*DefaultInputSlot: Auto\n"
            "*InputSlot Auto/Automatic: \"\"\n*InputSlot Upper/Upper Tray: \"\"\n*InputSlot Manual: \"\"\n"
            "*CloseUI: *InputSlot\n");
    // Closing writes out what QFile still buffers; the PPD is read next through its path and must
    // be complete on disk.
    f.close();
    EXPECT_EQ(SafatesFitxerPPD(ppd), (QStringList{QStringLiteral("Automatic"), QStringLiteral("Upper Tray"), QStringLiteral("Manual")}));
    EXPECT_TRUE(SafatesFitxerPPD(root.file(QStringLiteral("no.ppd"))).isEmpty());
    const QString i1 = QStringLiteral("P1"), i2 = QStringLiteral("P2"), i3 = QStringLiteral("P3");
    // Rows number their printers from 1, and 0, no printer chosen, falls back to the first.
    EXPECT_EQ(ImpressoraDeFila(0, i1, i2, i3), i1);
    EXPECT_EQ(ImpressoraDeFila(1, i1, i2, i3), i1);
    EXPECT_EQ(ImpressoraDeFila(2, i1, i2, i3), i2);
    EXPECT_EQ(ImpressoraDeFila(3, i1, i2, i3), i3);
}

// The company options' field checks.
TEST(OpcionsTPV, SeriesAndPriceLevelChecks)
{
    struct Cas {
        const char* serie;
        bool global;
        int esperat;
    };
    // A blank series is fine without global invoicing and gives -1 with it. U passes and V does
    // not; lowercase is refused, and Z is refused even when global invoicing is off.
    const Cas casos[] = {{"", false, 0}, {" ", true, -1}, {"U", true, 0}, {"V", true, 51228}, {"N", true, 0},
                         {"9", true, 0}, {"a", true, 51228}, {"Z", false, 51228}};
    for (const Cas& c : casos)
        EXPECT_EQ(ValidaSerieFacturacio(QString::fromLatin1(c.serie), c.global), c.esperat) << c.serie;
    EXPECT_TRUE(PreuVendaValid(0));
    EXPECT_TRUE(PreuVendaValid(3));
    EXPECT_FALSE(PreuVendaValid(4));
    // Blanks are trimmed and the number brought to two digits: " 5 " is padded to 05 and "012"
    // loses its leading zero. "123" has no zero to lose and stays whole instead of being cut.
    EXPECT_EQ(DosDigitsEmpresaHotel(QStringLiteral(" 5 ")), QStringLiteral("05"));
    EXPECT_EQ(DosDigitsEmpresaHotel(QStringLiteral("012")), QStringLiteral("12"));
    EXPECT_EQ(DosDigitsEmpresaHotel(QStringLiteral("123")), QStringLiteral("123"));
}
