// The payment reports' dialogs on a company of each engine: the transfer file's bank settings kept
// per user and bank, how a change of one answer sets the others, the emission date that must be
// given, the group's fixed lists and the cheque and note formats offered.
#include "EmpresaProva.h"
#include "EsperaEvents.h"
#include "KD.Informes.Pagaments.KDPAGR.h"
#include "KD.Informes.Pagaments.KDPAGR_B.h"
#include "KD.Informes.Pagaments.h"
#include "KD.Operacions.Pagaments.h"
#include "KD.Operacions.Pagaments_B.h"
#include "RespostesMissatges.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.Preg.h"
#include "Z72.Finestres.h"
#include "Z72.Finestres.Llistats.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScopeGuard>
#include <QTableWidget>
#include <QWidget>

using empresaprova::EmpresaProva;

namespace {

class InformesPagamentsFinestra : public EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        context.RefrescaValorsTaulaINI();
        glob->SetDataUsuari(QDateTime(QDate(2026, 3, 10), QTime(0, 0)));
    }
    static tZ72Opcions Respostes(const QString& remesa)
    {
        tZ72Opcions o;
        o.fPosaValorOpcio(U("Numero_Remesa"), remesa);
        o.fPosaValorOpcio(U("Descripcion_Banco"), U("Caixa & Cía"));
        o.fPosaValorOpcio(U("IBAN_Banco"), U("ES9121000418450200051332"));
        o.fPosaValorOpcio(U("BIC_Banco"), U("CAIXESBBXXX"));
        o.fPosaValorOpcio(U("Sufijo_Cliente"), U("001"));
        o.fPosaValorOpcio(U("Nombre_Archivo"), U("PAGOS1"));
        o.fPosaValorOpcio(U("Carpeta_Destino"), U("/tmp/pagos/"));
        return o;
    }
    // Runs the change of one answer; whether it was accepted, the changes and the message.
    static bool Canvia(tZ72LISRDef& def, tZ72DadesDeThread* t, const char* pregunta, const QVariant& valor, tZ72Opcions& canvis,
                       QString& missatge)
    {
        QWidget control;
        control.setObjectName(QString::fromLatin1(pregunta));
        tZ72Opcions respostes;
        respostes.fPosaValorOpcio(QString::fromLatin1(pregunta), valor);
        return def.NotificacioCanviPregunta(&control, t, missatge, canvis, respostes);
    }
};

TEST_P(InformesPagamentsFinestra, BankSettingsAreKeptPerBankAndReloadedWithTheRemittance)
{
    TKDPAGRF::GravaConfiguracioRemesa(Respostes(U("0105")));
    // Another remittance of the same bank shares them; another bank has none.
    const tZ72Opcions r = TKDPAGRF::CarregaConfiguracioRemesa(U("0199"));
    EXPECT_EQ(r.fBuscaValorOpcio(U("Descripcion_Banco")).toString(), U("Caixa & Cía"));
    EXPECT_EQ(r.fBuscaValorOpcio(U("Nombre_Archivo")).toString(), U("PAGOS1"));
    EXPECT_EQ(TKDPAGRF::CarregaConfiguracioRemesa(U("0205")).Count(), 0);
    // The customer remittances' settings are another thing.
    EXPECT_NE(IdentificadorConfiguracioRemesaPagaments(U("0105")), U("IDDLG_KDCBGR01"));

    TKDPAGRF def;
    struct Cas {
        const char* pregunta;
        QVariant valor;
        bool acceptada;
        const char* canviada;
        const char* esperat;  // nullptr: not changed
    };
    const Cas casos[] = {
        {"Numero_Remesa", U("0107"), true, "IBAN_Banco", "ES9121000418450200051332"},
        {"Numero_Remesa", U("0107"), true, "Sufijo_Cliente", "001"},
        {"Numero_Remesa", U("0301"), true, "IBAN_Banco", nullptr},
        {"IBAN_Banco", U(" ES9121000418450200051332"), true, "BIC_Banco", "CAIXESBB"},
        {"Fecha_Emision", U("20/03/26"), true, "", nullptr},
        {"Fecha_Emision", U(""), false, "", nullptr},
        {"Fecha_Emision", U("0"), false, "", nullptr},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(std::string(c.pregunta) + " " + c.valor.toString().toStdString());
        tZ72Opcions canvis;
        QString missatge;
        EXPECT_EQ(Canvia(def, &context, c.pregunta, c.valor, canvis, missatge), c.acceptada);
        if (!c.acceptada) {
            EXPECT_FALSE(missatge.isEmpty());
        }
        if (*c.canviada == 0)
            continue;
        if (c.esperat == nullptr) {
            EXPECT_FALSE(canvis.ExisteixOpcio(QString::fromLatin1(c.canviada)));
            continue;
        }
        EXPECT_TRUE(canvis.fBuscaValorOpcio(QString::fromLatin1(c.canviada)).toString().startsWith(QString::fromLatin1(c.esperat)));
    }
}

TEST_P(InformesPagamentsFinestra, TheGroupHoldsItsEightListsAndTheirQuestions)
{
    RegistraInformesPagaments();
    TKDPagosInformesDEFF grup;
    QStringList classes;
    for (const auto& l : grup.DefineixArrayLlistesFixes())
        classes << l.Classe;
    EXPECT_EQ(classes.join(u','), U("TKDPAPPF,TKDPAANF,TKDPALRF,TKDPACIF,TKDPACCF,TKDPANXF,TKDPAGRF,TKDPALPF"));
    EXPECT_EQ(grup.DefineixPropietatsGrupLlistes().NumTagMenu, OperacioInformesPagaments);
    // Opened from the payments window on one reception: the per-document questions.
    tKDImpressioXecs x;
    x.Serie = U("A");
    x.NumeroRecepcio = U("12");
    x.Proveidor = U("4");
    x.NomProveidor = U("BODEGAS");
    TKDPACCF def;
    QStringList noms;
    for (const auto& q : def.DefineixPreguntes(&context, OpcionsImpressioXecs(x, tKDModeImpressioXecs::Dialeg, QString())))
        if (!q.Name.isEmpty())
            noms << q.Name;
    for (const char* n : {"Documentos", "FormatoXec", "FormatoPag", "Anticipo", "Serie", "Numero_Recepcion", "Lista"})
        EXPECT_TRUE(noms.contains(U(n))) << n;
    // Without a reception: the remittance's questions.
    noms.clear();
    for (const auto& q : def.DefineixPreguntes(&context, tZ72Opcions()))
        if (!q.Name.isEmpty())
            noms << q.Name;
    for (const char* n : {"Documentos", "Numero_Remesa", "Numero_Proveedor", "Agrupar_Proveedor", "Lista"})
        EXPECT_TRUE(noms.contains(U(n))) << n;
    // The receipts list opened for one supplier asks nothing and prints its pending receipts.
    TKDPAPPF pp;
    tZ72Opcions o;
    o.fPosaValorOpcio(U("NumeroProveidor"), U("4"));
    o.fPosaValorOpcio(U("NomProveidor"), U("BODEGAS"));
    QString format;
    for (const auto& q : pp.DefineixPreguntes(&context, o))
        if (q.Tipus == tZ72DialegDefTipusObjecteCalculNomLlistat)
            format = q.CalculNomInforme;
    EXPECT_EQ(format, U("KDPAPP03"));
}

TEST_P(InformesPagamentsFinestra, ChequeAndNoteFormatsOfferEveryUserFormatOfTheirGroup)
{
    glob->SetPrograma2(U("KD"));
    dal::Connection* llistats = context.ConnexioComuLlistats();
    ASSERT_NE(llistats, nullptr);
    for (const char* fila : {"'KD_FMT_PARX', 'Banco Norte'", "'KD_FMT_PARX', 'Caja Sur'", "'KD_FMT_PARP', 'Pagaré azul'",
                             "'KD_FMT_CBIR', 'Recibo propio'"})
        ASSERT_TRUE(llistats->ExecSQL(U("INSERT INTO DOCUMENTOS (D_GRUPO, D_NOMBRE) VALUES (") + U(fila) + u')', {}));
    tKDImpressioXecs x;
    x.Serie = U("A");
    x.NumeroRecepcio = U("12");
    x.Proveidor = U("4");
    const tZ72Opcions opcions = OpcionsImpressioXecs(x, tKDModeImpressioXecs::Dialeg, QString());
    // The user's cheque format, the one preselected and the report its choice runs.
    const struct {
        const char* usuari;
        int triat;
        const char* informe;
    } casos[] = {
        {"", 0, "KDPARX01"},                            // none: the master
        {"MPARX01", 0, "KDPARX01"},
        {"FPARXCaja Sur", 2, "KD_FMT_PARXCaja Sur"},    // another user's format of the group
        {"FPARXBorrado", 0, "KDPARX01"},                // its row is gone
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.usuari);
        ASSERT_TRUE(context.ConnexioComu().ExecSQL(U("UPDATE USUARIOS SET U_FMTPARX=:v WHERE U_CODIGO='X'"), {{U("v"), U(c.usuari)}}));
        ASSERT_TRUE(context.fOmpleValorsTaulaUSU(U("X")));
        TKDPACCF def;
        QString formula;
        QMap<QString, tZ72DialegDefObjecteFormulari> combos;
        for (const auto& q : def.DefineixPreguntes(&context, opcions)) {
            if (q.Tipus == tZ72DialegDefTipusObjecteCalculNomLlistat)
                formula = q.CalculNomInforme;
            if (q.Tipus == tZ72DialegDefTipusObjecteCombo)
                combos.insert(q.Name, q);
        }
        ASSERT_TRUE(combos.contains(U("FormatoXec")) && combos.contains(U("FormatoPag")));
        const auto& xecs = combos[U("FormatoXec")];
        EXPECT_EQ(xecs.ValorsResultatRadiooCombo, U("MPARX01$FPARXBanco Norte$FPARXCaja Sur"));
        EXPECT_TRUE(xecs.TexteLabelSenseTag.endsWith(U("$Banco Norte$Caja Sur"))) << xecs.TexteLabelSenseTag.toStdString();
        EXPECT_EQ(xecs.ItemIndexPredefinitRadiooCombo, c.triat);
        // Notes offer their own group only.
        EXPECT_EQ(combos[U("FormatoPag")].ValorsResultatRadiooCombo, U("MPARP01$FPARPPagaré azul"));
        EXPECT_EQ(combos[U("FormatoPag")].ItemIndexPredefinitRadiooCombo, 0);
        const QString item = QStringLiteral("(Documentos.ItemIndex=0) AND (FormatoXec.ItemIndex=%1)$").arg(c.triat) + U(c.informe);
        EXPECT_TRUE(formula.contains(item)) << formula.toStdString();
        EXPECT_TRUE(formula.contains(U("(Documentos.ItemIndex=1) AND (FormatoPag.ItemIndex=1)$KD_FMT_PARPPagaré azul")));
    }
}

TEST_P(InformesPagamentsFinestra, TheGroupWindowWritesTheTransferFileWithItsWriteButton)
{
    Executa("UPDATE KDINI SET I_NIF_IMP='B12345678', I_EMPRESA='BAR LA PLAZA S.L.'");
    context.RefrescaValorsTaulaINI();
    Executa("INSERT INTO KDPRO (P_NUMERO,P_EMPRESA,P_NIF,P_IBAN_BCO,P_SUBCTA,P_IDIOMA) VALUES "
            "(1,'BODEGAS PEÑA','12345678Z','ES6000491500051234567892',40000001,0)");
    for (int l : {1, 2})
        Executa("INSERT INTO KDREC (R_SERIE,R_NUM_FAC,R_FECH_FAC,R_LINEA,R_NUM_PRO,R_NOM_PRO,R_SBC_PRO,R_NUM_FCO,R_FECH_FCO,"
                "R_FOR_PAGO,R_DIAPAGOA,R_DIAPAGOB,R_IBAN_BCO,R_BIC_BCO,R_REM_BCO,R_VEN_REC,R_TOT_FAC,R_IMP_REC,R_IMP_PAG,"
                "R_STATUS,R_USUARIO) VALUES ('A',1,:d,:l,1,'BODEGAS PEÑA',40000001,'FS-1',:d,'0203030',0,0,"
                "'ES6000491500051234567892','','0101',:v,0,:i,0,1,'')",
                {{U("d"), QDate(2026, 3, 1)}, {U("l"), l}, {U("v"), QDate(2026, 4, l)}, {U("i"), 100 * l}});
    // From the remittances page: the group with the transfer file shown.
    MostraInformesPagaments(U("TKDPAGRF"));
    TZ72LLISTF* g = TZ72LLISTF::Finestra();
    ASSERT_NE(g, nullptr);
    const auto tanca = qScopeGuard([] { delete TZ72LLISTF::Finestra(); });
    g->resize(1000, 700);
    EXPECT_TRUE(testsupport::ActivaFinestra(g)) << "the window did not become active";
    QCoreApplication::processEvents();
    tZ72LISRDef* def = g->DefinicioFinestraActual();
    ASSERT_NE(def, nullptr);
    ASSERT_EQ(def->NomClasse(), U("TKDPAGRF"));
    auto posa = [&](const char* nom, const QString& valor) {
        auto* e = def->PanelPare->findChild<tZ72Edit*>(U(nom));
        ASSERT_NE(e, nullptr) << nom;
        e->SetTextSenseFormat(valor);
    };
    if (auto* r = def->PanelPare->findChild<tZ72Preg*>(U("Numero_Remesa")))
        r->SetText(U("0101"));
    posa("IBAN_Banco", U("ES9121000418450200051332"));
    posa("Sufijo_Cliente", U("1"));
    posa("Nombre_Archivo", U("PAGOS"));
    // The user leaves the questions for the run button, as the keyboard does, and writes. The file's
    // report has no preview, so that button turns off as it takes the focus: the focus must stay at
    // the bar, not fall on the reports grid where the write button does nothing.
    g->BotoINT->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    g->RefrescaBotonsSegonsPosicio();
    ASSERT_TRUE(g->BotoFIN->isEnabled());
    RespostesMissatges respostes({U("Aceptar")});
    g->BotoFIN->click();
    QCoreApplication::processEvents();
    const QString fitxer = QDir(root.path()).filePath(U("PAGOS.XML"));
    ASSERT_TRUE(QFile::exists(fitxer)) << respostes.Textos.join(u'\n').toStdString();
    ASSERT_EQ(respostes.Textos.size(), 1);
    EXPECT_TRUE(respostes.Textos.first().contains(U("PAGOS.XML"))) << respostes.Textos.first().toStdString();
    QFile f(fitxer);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray xml = f.readAll();
    EXPECT_TRUE(xml.contains("<NbOfTxs>2</NbOfTxs>")) << xml.toStdString();
    EXPECT_TRUE(xml.contains("<CtrlSum>300.00</CtrlSum>")) << xml.toStdString();
}

// In the program the group lives in the MDI area beside the payments window it was opened from, whose
// bar has buttons of the same names: the report's questions set the group's own bar, and its write
// button writes the file.
TEST_P(InformesPagamentsFinestra, BesideThePaymentsWindowTheGroupsOwnBarWritesTheTransferFile)
{
    Executa("UPDATE KDINI SET I_NIF_IMP='B12345678', I_EMPRESA='BAR LA PLAZA S.L.'");
    context.RefrescaValorsTaulaINI();
    Executa("INSERT INTO KDPRO (P_NUMERO,P_EMPRESA,P_NIF,P_IBAN_BCO,P_SUBCTA,P_IDIOMA) VALUES "
            "(1,'BODEGAS PEÑA','12345678Z','ES6000491500051234567892',40000001,0)");
    Executa("INSERT INTO KDREC (R_SERIE,R_NUM_FAC,R_FECH_FAC,R_LINEA,R_NUM_PRO,R_NOM_PRO,R_SBC_PRO,R_NUM_FCO,R_FECH_FCO,"
            "R_FOR_PAGO,R_DIAPAGOA,R_DIAPAGOB,R_IBAN_BCO,R_BIC_BCO,R_REM_BCO,R_VEN_REC,R_TOT_FAC,R_IMP_REC,R_IMP_PAG,"
            "R_STATUS,R_USUARIO) VALUES ('A',1,:d,1,1,'BODEGAS PEÑA',40000001,'FS-1',:d,'0203030',0,0,"
            "'ES6000491500051234567892','','0101',:v,0,120,0,1,'')",
            {{U("d"), QDate(2026, 3, 1)}, {U("v"), QDate(2026, 4, 1)}});
    QMdiArea area;
    area.resize(1200, 800);
    SetAreaMDI(&area);
    area.show();
    EXPECT_TRUE(testsupport::ActivaFinestra(&area)) << "the window did not become active";
    const auto tanca = qScopeGuard([&area] {
        delete TZ72LLISTF::Finestra();
        area.closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        NetejaFinestresTancades();
        SetAreaMDI(nullptr);
    });
    auto* pagaments = new TKDPAMP(nullptr, kdpamp::OperacioPagaments, tZ72Opcions());
    pagaments->ExecutaFormCreate();
    area.addSubWindow(pagaments)->show();
    QCoreApplication::processEvents();
    const bool finPagamentsActiu = pagaments->BotoFIN->isEnabled();
    const tZ72TipusImatge finPagaments = pagaments->BotoFIN->TipusImatge();

    MostraInformesPagaments(U("TKDPAGRF"));
    TZ72LLISTF* g = TZ72LLISTF::Finestra();
    ASSERT_NE(g, nullptr);
    ASSERT_NE(g->parentWidget(), nullptr) << "the group is not in the MDI area";
    QCoreApplication::processEvents();
    tZ72LISRDef* def = g->DefinicioFinestraActual();
    ASSERT_NE(def, nullptr);
    ASSERT_EQ(def->NomClasse(), U("TKDPAGRF"));
    auto posa = [&](const char* nom, const QString& valor) {
        auto* e = def->PanelPare->findChild<tZ72Edit*>(U(nom));
        ASSERT_NE(e, nullptr) << nom;
        e->setFocus(Qt::TabFocusReason);
        e->SetTextSenseFormat(valor);
    };
    if (auto* r = def->PanelPare->findChild<tZ72Preg*>(U("Numero_Remesa")))
        r->SetText(U("0101"));
    posa("IBAN_Banco", U("ES9121000418450200051332"));
    posa("Sufijo_Cliente", U("1"));
    posa("Nombre_Archivo", U("PAGOS"));
    QCoreApplication::processEvents();
    // At a question the write button of the group's bar goes on to its run button.
    EXPECT_EQ(g->BotoFIN->TipusImatge(), tBoto_FIN_Final);
    // The run button takes the focus and the report refreshes its bar, as a question's focus does: a
    // report without preview turns that button off, and the focus stays with the group, at its bar.
    g->BotoINT->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    def->RefrescaBotonsSegonsPosicio();
    EXPECT_FALSE(g->BotoINT->isEnabled());
    EXPECT_TRUE(g->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == g);
    EXPECT_FALSE(g->ReixaFixes->hasFocus());
    ASSERT_TRUE(g->BotoFIN->isEnabled());
    EXPECT_EQ(g->BotoFIN->TipusImatge(), tBoto_FIN_Gravar);
    // The payments window's bar is its own.
    EXPECT_EQ(pagaments->BotoFIN->isEnabled(), finPagamentsActiu);
    EXPECT_EQ(pagaments->BotoFIN->TipusImatge(), finPagaments);
    RespostesMissatges respostes({U("Aceptar")});
    g->BotoFIN->click();
    QCoreApplication::processEvents();
    const QString fitxer = QDir(root.path()).filePath(U("PAGOS.XML"));
    ASSERT_TRUE(QFile::exists(fitxer)) << respostes.Textos.join(u'\n').toStdString();
    ASSERT_EQ(respostes.Textos.size(), 1);
    EXPECT_TRUE(respostes.Textos.first().contains(U("PAGOS.XML"))) << respostes.Textos.first().toStdString();
}

EMPRESA_PROVA_MOTORS(InformesPagamentsFinestra);

}  // namespace
