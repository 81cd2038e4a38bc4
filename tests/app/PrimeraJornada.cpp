#include "PrimeraJornada.h"

#include "FinestraDocument.h"
#include "KD.Defs.ReixaLinies.h"
#include "KD.Operacions.Vendes.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.SGrid.Edicio.h"
#include "Z72.Controls.SGrid.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Llistat.h"
#include "Z72.Finestres.Main.h"
#include "Z72.LlistesDef.h"

#include <QApplication>
#include <QFile>
#include <QMdiSubWindow>
#include <QTableView>
#include <QTest>
#include <cups/cups.h>

#include <gtest/gtest.h>

namespace journey {

namespace {

// Keys typed one by one into the widget with the focus in the window of w (the first key may open a
// cell's editor, which takes the next ones), then the key that leaves the field.
void Teclea(QWidget* w, const QString& text, Qt::Key tecla = Qt::Key_Return)
{
    const auto focus = [w] { return QApplication::focusWidget() ? QApplication::focusWidget() : w->window()->focusWidget(); };
    if (!focus()) {
        ADD_FAILURE() << "no field has the focus to type " << text.toStdString();
        return;
    }
    for (const QChar c : text) {
        QTest::keyClicks(focus(), QString(c));
        QCoreApplication::processEvents();
    }
    QTest::keyClick(focus(), tecla);
    QCoreApplication::processEvents();
}

}  // namespace

QVariant ValorPrimerDia(const QString& sql)
{
    dal::Query q(GLOB().ThreadPrincipal->ConnexioEmpresa(), sql);
    if (!q.Open() || q.Eof())
        return {};
    const QVariant v = q.Value(0);
    q.Close();
    return v;
}

QString TextPdfPrimerDia(const QString& pdf)
{
    return testsupport::RunProgram(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
}

void TecleaLinia(tZ72StringGrid& reixa, int colQuantitat, const QString& codi, const QString& quantitat)
{
    QWidget* w = &reixa;
    const int fila = reixa.Row();
    Teclea(w, codi);
    for (int i = 0; i < 6 && reixa.Col() != colQuantitat && reixa.Row() == fila; ++i)
        Teclea(w, QString());
    if (reixa.Col() != colQuantitat || reixa.Row() != fila) {
        ADD_FAILURE() << "Enter after the code " << codi.toStdString() << " did not reach the quantity";
        return;
    }
    if (reixa.MostrantInplaceEdit())
        reixa.InplaceEdit()->selectAll();
    Teclea(w, quantitat);
    for (int i = 0; i < 6 && reixa.Row() == fila; ++i)
        Teclea(w, QString());
    if (reixa.Row() == fila)
        ADD_FAILURE() << "Enter after the quantity of " << codi.toStdString() << " did not begin the next line";
}

bool EsperaEditorCodi(tZ72StringGrid& reixa)
{
    return WaitFor([&reixa] { return reixa.MostrantInplaceEdit() && reixa.Col() == 0; });
}

QString CodiIQuantitat(tZ72StringGrid& reixa, int colQuantitat, int fila)
{
    return reixa.Cells(0, fila).trimmed() + u'x' + reixa.Cells(colQuantitat, fila).trimmed();
}

bool MestresPrimerDia()
{
    tZ72DadesDeThread& t = *GLOB().ThreadPrincipal;
    dal::Connection& c = t.ConnexioEmpresa();
    const QStringList sentencies = {
        "UPDATE OR INSERT INTO KDSEC (S_NUMERO,S_NOMBRE,S_FAMILIA) VALUES (0,'',0) MATCHING (S_NUMERO)",
        "UPDATE OR INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_SECCION) VALUES ('0','',0) MATCHING (A_CODIGO)",
        "INSERT INTO KDSEC (S_NUMERO,S_NOMBRE,S_FAMILIA) VALUES (100,'COCINA',1)",
        "INSERT INTO KDSEC (S_NUMERO,S_NOMBRE,S_FAMILIA) VALUES (200,'BEBIDAS',2)",
        "INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_SECCION,A_TIPO_IVA,A_P_VENTA1,A_UBICACIO,A_EXISTEN) "
        "VALUES ('A1','ENTRECOT',100,2,18,'',100)",
        "INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_SECCION,A_TIPO_IVA,A_P_VENTA1,A_UBICACIO,A_EXISTEN) "
        "VALUES ('A2','VINO TINTO',200,2,4,'',100)",
        // A bottle sold to take away, at the general rate.
        "INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_SECCION,A_TIPO_IVA,A_P_VENTA1,A_UBICACIO,A_EXISTEN) "
        "VALUES ('A3','BOTELLA RIOJA',200,1,12.10,'',100)",
        "INSERT INTO KDVEN (V_NUMERO,V_NOMBRE,V_TIP_COM) VALUES (3,'PEPE',1)",
        "INSERT INTO KDMES (M_TIPO_REG,M_ZONA,M_NUMERO,M_TARIFA,M_SIS_FACT) VALUES ('Z',1,0,1,'')",
        "INSERT INTO KDMES (M_TIPO_REG,M_ZONA,M_NUMERO,M_TARIFA,M_SIS_FACT,M_PERSONAS) VALUES ('M',1,5,0,'T',4)",
        // Cash as the README tells: the means "EF" of the cash kind.
        "UPDATE OR INSERT INTO KDMCB (M_CODIGO,M_NOMBRE,M_LECTOR) VALUES ('EF','EFECTIVO','E') MATCHING (M_CODIGO)",
        "UPDATE OR INSERT INTO KDMCB (M_CODIGO,M_NOMBRE,M_LECTOR) VALUES ('TA','TARJETA',' ') MATCHING (M_CODIGO)",
        // The VAT class and series the customer window gives a new customer.
        "INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_NIF,C_DOMICIL,C_LOCALID,C_TARIFA,C_CL_IVA,C_SER_FAC,C_RIESGO,C_IMPAGADO) "
        "VALUES (7,'BAR LA PLAZA','B12345674','PLAZA MAYOR 1','SORIA','1','D','A',0,0)",
        // The company's own tax id and address, as saving them on the initial data's first page
        // leaves them on both pages.
        "UPDATE KDINI SET I_NIF_IMP='B42424242', I_NIF='B42424242', I_DOM_IMP='CALLE DEL HORNO 3', "
        "I_DOMICIL='CALLE DEL HORNO 3', I_LOCALID='42002 SORIA'",
    };
    for (const QString& s : sentencies)
        if (!c.ExecSQL(s)) {
            ADD_FAILURE() << s.toStdString() << ": " << c.LastError().toString().toStdString();
            return false;
        }
    c.Commit();
    t.RefrescaValorsTaulaINI();
    return true;
}

bool TipusTPVUsuari(bool tactil)
{
    tZ72DadesDeThread& t = *GLOB().ThreadPrincipal;
    if (!t.ConnexioComu().ExecSQL("UPDATE USUARIOS SET U_TIPTPV=:T WHERE U_CODIGO=:U",
                                  {{"T", tactil ? QStringLiteral("T") : QStringLiteral(" ")}, {"U", t.LUsuari()}})) {
        ADD_FAILURE() << t.ConnexioComu().LastError().toString().toStdString();
        return false;
    }
    t.ConnexioComu().Commit();
    return t.fOmpleValorsTaulaUSU(t.LUsuari());
}

ImpressionsPDF::ImpressionsPDF(const testsupport::TempInstallRoot& root)
{
    // The tests' print scheduler out of reach: the system has no printer.
    cupsSetServer("/nonexistent/quorva-sense-impressores.sock");
    OnSenseImpressora = [this, &root](const QString& document) {
        Documents << document;
        if (PelDialeg) {
            // This one through the program's own question and file dialog, which the user answers.
            PelDialeg = false;
            const tZ72RespostaSenseImpressora r = PreguntaSenseImpressora(document);
            Fitxers << r.FitxerPDF;
            return r;
        }
        Fitxers << root.file(QStringLiteral("impres%1.pdf").arg(Fitxers.size() + 1));
        return tZ72RespostaSenseImpressora{tZ72RespostaSenseImpressora::PDF, Fitxers.last()};
    };
}

ImpressionsPDF::~ImpressionsPDF()
{
    OnSenseImpressora = nullptr;
    cupsSetServer(nullptr);
}

QString ImpressionsPDF::Text(const QString& nom) const
{
    for (int i = 0; i < Documents.size(); ++i)
        if (Documents.at(i).startsWith(nom) && QFile::exists(Fitxers.at(i)))
            return TextPdfPrimerDia(Fitxers.at(i));
    return {};
}

bool ImpressionsPDF::EsperaDespresDe(int abans, int ms) const
{
    return WaitFor([this, abans] { return Fitxers.size() > abans && QFile::exists(Fitxers.last()); }, ms);
}

void EscriuFacturaDelPrimerDia(ScriptedUser& user, TZ72MainF& main, const ImpressionsPDF& impressions, FacturaPrimerDia& r)
{
    QMdiSubWindow* sub = nullptr;
    TKDVECL* f = ObreVendes(main, sub);
    if (!f)
        return;
    Activa(main, sub);
    r.Comencada = IniciaDocument(*f, eFactura, QStringLiteral("7"));
    if (!f->Reixa->MostrantInplaceEdit()) {
        f->Reixa->EntraACellActual();
        QCoreApplication::processEvents();
    }
    const int cQuant = f->ColumnaSlot(kdcQuantitat);
    const auto linia = [f, cQuant](const QString& codi, const QString& quantitat) {
        TecleaLinia(*f->Reixa, cQuant, codi, quantitat);
    };
    linia(QStringLiteral("A1"), QStringLiteral("2"));
    // The wine's quantity typed wrong: 30 for 3.
    linia(QStringLiteral("A2"), QStringLiteral("30"));
    // A bottle to take away, at 21 %: the invoice has two VAT bands.
    linia(QStringLiteral("A3"), QStringLiteral("1"));
    user.Picture(sub, QStringLiteral("invoice-typed-wrong"));
    // A click on the wrong cell, the right quantity typed over it.
    QTableView* site = f->Reixa->Site();
    const QPoint cella = site->viewport()->mapFrom(f->Reixa, f->Reixa->RectEdicioCelda(cQuant, 1).center());
    QTest::mouseClick(site->viewport(), Qt::LeftButton, Qt::NoModifier, cella);
    QCoreApplication::processEvents();
    if (!f->Reixa->MostrantInplaceEdit()) {
        f->Reixa->EntraACellActual();
        QCoreApplication::processEvents();
    }
    if (f->Reixa->MostrantInplaceEdit()) {
        f->Reixa->InplaceEdit()->selectAll();
        Teclea(f, QStringLiteral("3"));
    }
    r.QuantitatCorregida = f->Reixa->Cells(cQuant, 1).trimmed();
    user.Picture(sub, QStringLiteral("invoice-corrected"));
    // FIN from the cell stops a cash invoice at the amount collected, shown in the footer; FIN
    // again saves it.
    const auto desada = [&r] {
        dal::Query q(GLOB().ThreadPrincipal->ConnexioEmpresa(),
                     QStringLiteral("SELECT F_SERIE,F_NUM_FAC FROM KDFAC WHERE F_CANAL='C' AND F_NUM_CLI=7"));
        if (q.Open() && !q.Eof())
            r.Factura = q.Value(0).toString().trimmed() + u'/' + q.Value(1).toString();
        return !r.Factura.isEmpty();
    };
    for (int i = 0; i < 2 && !desada(); ++i) {
        QTest::mouseClick(f->BotoFIN, Qt::LeftButton);
        QCoreApplication::processEvents();
        user.Picture(sub, QStringLiteral("invoice-fin%1").arg(i + 1));
        r.PassosFIN = i + 1;
        if (i == 0)
            r.CobratVisible = f->EditImprCobr->isVisible();
    }
    if (!desada())
        ADD_FAILURE() << "not saved: position " << int(f->VECLPosicio) << " state " << int(f->Estat()) << " col "
                      << f->Reixa->Col() << " row " << f->Reixa->Row() << " focus "
                      << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "");
    // The saved invoice found again; FIN at its footer prints it: no printer, so a PDF file.
    if (!r.Factura.isEmpty()) {
        f->PosaTotEnBlanc();
        QCoreApplication::processEvents();
        BuscaDocument(*f, eFactura, QStringLiteral("7"), r.Factura.section(u'/', 0, 0), r.Factura.section(u'/', 1));
        user.Picture(sub, QStringLiteral("invoice-shown"));
        // F4 at the footer: the print dialog, whose FIN prints.
        const int abans = int(impressions.Fitxers.size());
        DialegDelPeu(user, *f, [&user](TZ72LISRF* d) {
            user.Picture(d, QStringLiteral("invoice-print-dialog"));
            EnfocaINT(d);
            d->BotoFIN->click();
        });
        impressions.EsperaDespresDe(abans);
        user.Picture(sub, QStringLiteral("invoice-printed"));
    }
    sub->close();
    QCoreApplication::processEvents();
}

}  // namespace journey
