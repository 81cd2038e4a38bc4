#include "KD.Operacions.MantenimentSEC.h"

#include "KD.Llistes.Mestres.h"

#include "KD.Defs.Funcions.h"
#include "KD.Mestres.Seccions.h"
#include "Z72.Controls.Descripcio.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Controls.Label.h"
#include "Z72.Controls.PageControl.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Core.Acces.h"
#include "Z72.Finestres.Busca.h"
#include "Z72.Finestres.ConstructorExpressions.h"
#include "KD.Defs.Funcions.FormulesCalcul.h"
#include "Llistats.Motor.Avaluador.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Finestres.Vincles.h"
#include "Z72.Finestres.h"
#include "Z72.Util.Exception.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTableWidget>

TKDSEMF* KDSEMF = nullptr;

namespace {

constexpr TColor kColor = 16512;  // 0x004080
constexpr int kTextTitol = 32500;

tZ72DadesDeThread* Principal() { return ExisteixGLOB() ? GLOB().ThreadPrincipal.get() : nullptr; }

QString Text(int id, const char* defecte) { return TextIdiomaOReserva(id, QString::fromUtf8(defecte)); }

QString Cella(const QTableWidget* t, int fila, int col)
{
    const QTableWidgetItem* i = t->item(fila, col);
    return i ? i->text() : QString();
}

QList<tKDPreuEspecialSeccio> FilesReixa(const QTableWidget* t)
{
    QList<tKDPreuEspecialSeccio> files;
    for (int f = 0; f < t->rowCount(); ++f)
        files.append({Cella(t, f, 0).trimmed().toUpper(), Cella(t, f, 1).trimmed(), Cella(t, f, 2), Cella(t, f, 3).trimmed()});
    return files;
}

}  // namespace

// --- Back end ---

tKDSEMF_B::tKDSEMF_B(QObject* aOwner) : TZ72MANTRF_B(aOwner)
{
    NomTaula = QStringLiteral("KDSEC");
}

void tKDSEMF_B::ObraTaules()
{
    NomTaula = QStringLiteral("KDSEC");
    TZ72MANTRF_B::ObraTaules();
}

bool tKDSEMF_B::Alta(const tZ72LlistaObjectes& parLlistaObj, bool parPerReferencia, QString& parCampError,
                     tZ72BDError& parTipusError)
{
    auto* codi = qobject_cast<tZ72Edit*>(BuscaEditorCodi(parLlistaObj));
    if (!codi || !codi->TextSenseFormat().trimmed().isEmpty())
        return TZ72MANTRF_B::Alta(parLlistaObj, parPerReferencia, parCampError, parTipusError);
    for (int n = ProximNumero(Taula->Connexio(), QStringLiteral("KDSEC"), QStringLiteral("S_NUMERO"));
         n <= NumeroMaximSeccio; ++n) {
        codi->setText(QString::number(n));
        parTipusError = bdErr_No;
        if (TZ72MANTRF_B::Alta(parLlistaObj, parPerReferencia, parCampError, parTipusError))
            return true;
        if (parTipusError != bdErr_ClaveRepetida)
            return false;
    }
    codi->clear();
    parTipusError = bdErr_ClaveMaximaSuperada;
    parCampError = QStringLiteral("Codi");
    return false;
}

bool tKDSEMF_B::Grava(const tZ72LlistaObjectes& parLlistaObj, tZ72BDError& parTipusError, QString& parCampError)
{
    const bool ambPreus = PreusEspecials && PreusEspecialsModificats && PreusEspecialsActius(Principal());
    if (!ambPreus)
        return TZ72MANTRF_B::Grava(parLlistaObj, parTipusError, parCampError);
    // Every row checked first: a wrong row keeps the whole record unsaved.
    const QList<tKDPreuEspecialSeccio> files = FilesReixa(PreusEspecials);
    for (int f = 0; f < files.size(); ++f) {
        int text = 0, columna = 0;
        if (!ValidaFilaPreuEspecial(files, f, text, columna)) {
            parTipusError = bdErr_Otro;
            MissatgeError = TextIdiomaOReserva(text, QStringLiteral("Precio especial incorrecto (línea %1).").arg(f + 1));
            return false;
        }
    }
    // The record and its special discounts are saved together or not at all.
    dal::Connection& connexio = Taula->Connexio();
    connexio.StartTransaction();
    if (!TZ72MANTRF_B::Grava(parLlistaObj, parTipusError, parCampError)) {
        connexio.Rollback();
        return false;
    }
    try {
        GravaPreusEspecials(connexio, Taula->FieldByName(QStringLiteral("S_NUMERO")).toInt(), files);
        if (!connexio.Commit())
            throw Exception(connexio.LastError().message);
    } catch (const Exception& e) {
        connexio.Rollback();
        Taula->Refresh();
        parTipusError = bdErr_Otro;
        MissatgeError = e.message();
        return false;
    }
    PreusEspecialsModificats = false;
    return true;
}

bool tKDSEMF_B::Esborra()
{
    const int numero = Taula->FieldByName(QStringLiteral("S_NUMERO")).toInt();
    try {
        return TZ72MANTRF_B::Esborra();
    } catch (const Exception& e) {
        if (!e.message().toUpper().contains(QLatin1String("FOREIGN")))
            throw;
        const int text = MotiuNoEsborratSeccio(Taula->Connexio(), numero);
        throw Exception(TextIdiomaOReserva(text, QStringLiteral("Esta sección no se puede borrar: está en uso.")));
    }
}

void tKDSEMF_B::CarregaReixaPreusEspecials()
{
    if (!PreusEspecials || !Taula || !Taula->Active() || Taula->RecordCount() == 0)
        return;
    const QList<tKDPreuEspecialSeccio> files =
        CarregaPreusEspecials(Taula->Connexio(), Taula->FieldByName(QStringLiteral("S_NUMERO")).toInt());
    const QSignalBlocker bloqueig(PreusEspecials);
    PreusEspecials->setRowCount(0);
    PreusEspecials->setRowCount(qMax(1, int(files.size())));
    for (int f = 0; f < files.size(); ++f) {
        const tKDPreuEspecialSeccio& p = files.at(f);
        const QStringList valors = {p.Tipus, p.Numero, p.Nom, p.Descompte};
        for (int c = 0; c < 4; ++c)
            PreusEspecials->setItem(f, c, new QTableWidgetItem(valors.at(c)));
    }
    PreusEspecialsModificats = false;
}

// --- Window ---

TKDSEMF::TKDSEMF(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions)
    : TZ72MANTRF(aOwner, parNumFinestra, parOpcions)
{
    setObjectName(QStringLiteral("KDSEMF"));
    ColorMarcs = kColor;
    PosaTag(this, kTextTitol);
    PosaTag(TitolFitxer, kTextTitol);
    auto* dades = new tKDSEMF_B(this);
    SetBackEnd(dades);

    Codi->CampTaula = QStringLiteral("S_NUMERO");
    Codi->SetTipus(tNumericPositiu);
    Codi->SetMaxLength(3);
    Codi->Longitud = 3;
    Descrip->CampTaula = QStringLiteral("S_NOMBRE");
    Descrip->SetTipus(tCaracter);
    Descrip->SetMaxLength(30);
    Descrip->Longitud = 30;
    Descrip->Majuscules = false;
    Descrip->OnValida = [this](tZ72Edit*, QString& text, bool) {
        // The name of a department's first section is the department's name.
        const QString codi = Codi->TextSenseFormat().trimmed();
        if ((codi.size() == 3 && codi.toInt() % 100 == 0) || (fEstat != etBuit && codi == QLatin1String("0")))
            NomDep->SetCaption(text.trimmed());
        return true;
    };

    // The section's own fields line up with the number and the name above them.
    QWidget* p = PanellPrincipal;
    const int xl = LabelCodi->x(), xe = Codi->x();
    fCamps.Etiqueta(p, "LNumDep", xl, 87, 32503, "Departamento");
    NumDep = new tZ72Descripcio(p);
    NumDep->setObjectName(QStringLiteral("NumDep"));
    NumDep->setGeometry(xe, 84, 30, Codi->height());
    NomDep = new tZ72Descripcio(p);
    NomDep->setObjectName(QStringLiteral("NomDep"));
    NomDep->setGeometry(xe + 36, 84, 260, Codi->height());
    fCamps.Afegeix(p, "OBSERVAC", "S_COMENTAR", tCaracter, 35, 0, xl, 114, xe, 300, 32504, "Comentario");
    fCamps.Afegeix(p, "ClauSeleccio", "S_CLAVE", tNumeric, 3, 0, xl, 144, xe, 50, 32505, "Clv. Sel.");

    // The options page: formulas and special discounts.
    FullOpcions = new QWidget;
    FullOpcions->setObjectName(QStringLiteral("FullOpcions"));
    FullOpcions->setAutoFillBackground(true);
    PageControl->insertTab(1, FullOpcions, Text(32506, "Opciones"));
    CodiDescripcioSeccio = new QLabel(FullOpcions);
    CodiDescripcioSeccio->setObjectName(QStringLiteral("CodiDescripcioSeccio"));
    CodiDescripcioSeccio->setGeometry(8, 8, 900, 24);
    QFont negreta = CodiDescripcioSeccio->font();
    negreta.setBold(true);
    CodiDescripcioSeccio->setFont(negreta);
    struct Formula {
        const char* nom;
        const char* camp;
        int text;
        const char* defecte;
    };
    static const Formula formules[] = {
        {"FOR_PC", "S_FOR_PC", 32508, "Precio de Coste"},
        {"FOR_PV1", "S_FOR_PV1", 32509, "Precio de Venta 1"},
        {"FOR_PV2", "S_FOR_PV2", 32510, "Precio de Venta 2"},
        {"FOR_PV3", "S_FOR_PV3", 32511, "Precio de Venta 3"},
        {"FOCOMP_1", "S_FOC_C1", 32513, "Compras campo 1"},
        {"FOCOMP_2", "S_FOC_C2", 32514, "Compras campo 2"},
        {"FOVEND_1", "S_FOR_C1", 32515, "Ventas campo 1"},
        {"FOVEND_2", "S_FOR_C2", 32516, "Ventas campo 2"},
        {"FOR_CAN", "S_FORCAN", 32520, "Cantidad en Ventas"},
        {"FOR_PUNIT", "S_FORPUNIT", 32521, "Precio Unitario en Ventas"},
        {"FOC_CAN", "S_FOCCAN", 32539, "Cantidad en Compras"},
        {"FOC_PUNIT", "S_FOCPUNIT", 32540, "Precio Unitario en Compras"},
    };
    int y = 44;
    for (const Formula& f : formules) {
        tZ72Edit* e = fCamps.Afegeix(FullOpcions, QString::fromLatin1(f.nom), QString::fromLatin1(f.camp), tCaracter, 60, 0,
                                     8, y, 200, 420, f.text, QString::fromUtf8(f.defecte));
        e->Majuscules = true;
        fFormules << e;
        e->OnValida = [this](tZ72Edit* s, QString& text, bool missatges) {
            tZ72DadesDeThread* t = Principal();
            if (!t || !t->GetConnexioEmpresa().Connected())
                return true;
            // A formula left as it was read is not tested again.
            if (text.trimmed().compare(s->vOriginal.trimmed(), Qt::CaseInsensitive) == 0) {
                text = text.toUpper();
                return true;
            }
            const bool ok = ValidaFormulaSeccio(t->GetConnexioEmpresa(), s->CampTaula, text);
            if (!ok && (missatges || TipusProvaFormula(s->CampTaula) == tKDTipusProvaFormula::Quantitat))
                MostraMissatge(Text(TextFormulaNoValida, "La fórmula no es válida."), mtInformation, mbOK,
                               TagDretAccesFinestra, windowTitle(), bdAceptar);
            return ok;
        };
        y += 28;
    }
    fCamps.Etiqueta(FullOpcions, "NomPreusEspecials", 650, 44, 32525, "Precios Especiales");
    PreusEspecials = new QTableWidget(0, 4, FullOpcions);
    PreusEspecials->setObjectName(QStringLiteral("PreusEspecials"));
    PreusEspecials->setGeometry(650, 66, 330, 300);
    PreusEspecials->setHorizontalHeaderLabels({Text(32526, "T"), Text(32527, "Número"), Text(32528, "Nombre"),
                                               Text(32529, "% Dto")});
    PreusEspecials->verticalHeader()->setDefaultSectionSize(20);
    PreusEspecials->setColumnWidth(0, 29);
    PreusEspecials->setColumnWidth(1, 58);
    PreusEspecials->setColumnWidth(3, 48);
    PreusEspecials->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    dades->PreusEspecials = PreusEspecials;
    connect(PreusEspecials, &QTableWidget::cellChanged, this, [this](int fila, int columna) {
        if (fOmplintReixa)
            return;
        BackEndSeccions()->PreusEspecialsModificats = true;
        ValidaCellaPreuEspecial(fila, columna);
        if (fEstat == etMostra)
            SetEstat(etModificant);
    });
}

tKDSEMF_B* TKDSEMF::BackEndSeccions() const
{
    return static_cast<tKDSEMF_B*>(BackEnd());
}

void TKDSEMF::ValidaCellaPreuEspecial(int parFila, int parColumna)
{
    fOmplintReixa = true;
    auto posa = [this, parFila](int c, const QString& v) {
        if (!PreusEspecials->item(parFila, c))
            PreusEspecials->setItem(parFila, c, new QTableWidgetItem);
        PreusEspecials->item(parFila, c)->setText(v);
    };
    if (parColumna == 0) {
        QString tipus = Cella(PreusEspecials, parFila, 0).trimmed().toUpper().left(1);
        if (!tipus.isEmpty() && !QStringLiteral("CGP").contains(tipus))
            tipus.clear();
        posa(0, tipus);
        posa(1, QString());
        posa(2, QString());
    } else if (parColumna == 1) {
        QString tipus = Cella(PreusEspecials, parFila, 0).trimmed();
        if (tipus.isEmpty())
            posa(0, tipus = QStringLiteral("C"));
        QString nom;
        const QString numero = Cella(PreusEspecials, parFila, 1).trimmed();
        tZ72DadesDeThread* t = Principal();
        if (numero.isEmpty() || !t || !DonaNomClientProveidor(t->GetConnexioEmpresa(), numero, tipus, nom))
            posa(1, QString());
        posa(2, nom);
    }
    fOmplintReixa = false;
}

void TKDSEMF::FormCreate()
{
    TZ72MANTRF::FormCreate();
    if (auto* ultim = findChild<tZ72Edit*>(QStringLiteral("ClauSeleccio")))
        PosaUltimControl(ultim);
    // The formulas this product leaves to others stay disabled.
    for (const char* nom : {"FOR_PC", "FOCOMP_1", "FOCOMP_2", "FOVEND_1", "FOVEND_2", "FOC_CAN", "FOC_PUNIT"})
        if (auto* e = findChild<tZ72Edit*>(QString::fromLatin1(nom)))
            e->setEnabled(false);
    const bool preus = PreusEspecialsActius(Principal());
    PreusEspecials->setVisible(preus);
    if (auto* l = findChild<QWidget*>(QStringLiteral("NomPreusEspecials")))
        l->setVisible(preus);
    ColocaControls();
}

void TKDSEMF::CarregaIdioma()
{
    TZ72MANTRF::CarregaIdioma();
    fCamps.CarregaIdioma();
    setWindowTitle(Text(kTextTitol, "Fichero de Secciones"));
    if (TitolFitxer) {
        TitolFitxer->setText(windowTitle());
        TitolFitxer->adjustSize();
    }
    if (LabelCodi)
        LabelCodi->SetCaption(Text(32501, "Número Sección"));
    if (LabelDescrip)
        LabelDescrip->SetCaption(Text(32502, "&Nombre"));
}

void TKDSEMF::NotificacioLecturaRegistre()
{
    TZ72MANTRF::NotificacioLecturaRegistre();
    tKDSEMF_B* b = BackEndSeccions();
    if (!b || !b->Taula || !b->Taula->Active() || b->Taula->RecordCount() == 0)
        return;
    const int numero = b->Taula->FieldByName(QStringLiteral("S_NUMERO")).toInt();
    const QString nom = b->Taula->FieldByName(QStringLiteral("S_NOMBRE")).toString().trimmed();
    QString numDep, nomDep;
    try {
        DonaDepartament(b->Taula->Connexio(), numero, nom, numDep, nomDep);
    } catch (const Exception&) {
    }
    NumDep->SetCaption(numDep);
    NomDep->SetCaption(nomDep);
    CodiDescripcioSeccio->setText(Text(32523, "Sección") + QStringLiteral("   %1  %2").arg(numero).arg(nom));
    if (PreusEspecialsActius(Principal())) {
        fOmplintReixa = true;
        try {
            b->CarregaReixaPreusEspecials();
        } catch (const Exception& e) {
            MostraMissatge(e.message(), mtWarning, mbOK, TagDretAccesFinestra, windowTitle(), bdAceptar);
        }
        fOmplintReixa = false;
    }
}

void TKDSEMF::PosaTotEnBlanc()
{
    TZ72MANTRF::PosaTotEnBlanc();
    if (NumDep) {
        NumDep->SetCaption(QString());
        NomDep->SetCaption(QString());
        CodiDescripcioSeccio->clear();
    }
    if (PreusEspecials) {
        fOmplintReixa = true;
        PreusEspecials->setRowCount(0);
        fOmplintReixa = false;
        BackEndSeccions()->PreusEspecialsModificats = false;
    }
}

bool TKDSEMF::ExecutaAlta(tZ72BDError& parTipusError)
{
    if (TZ72MANTRF::ExecutaAlta(parTipusError))
        return true;
    if (parTipusError == bdErr_ClaveMaximaSuperada && Mou(t40MRM_Ultim)) {
        SetPosicio(poMRBotons);
        EnfocaBotoINT();
    }
    return false;
}

bool TKDSEMF::CodiKeyDown(int parKey)
{
    if ((parKey != Qt::Key_Return && parKey != Qt::Key_Enter) || fEstat != etAltaPerReferencia
        || !PreusEspecialsActius(Principal()))
        return TZ72MANTRF::CodiKeyDown(parKey);
    // A section made by reference may take the special discounts of the one it copies.
    const int origen = Codi->vOriginal.trimmed().toInt();
    const bool copia = MostraMissatge(Text(TextCopiarPreusEspecials, "¿Desea copiar también los precios especiales?"),
                                      mtInformation, mbYes | mbNo, TagDretAccesFinestra, windowTitle(), bdSi)
                       == mrYes;
    const bool fet = TZ72MANTRF::CodiKeyDown(parKey);
    tKDSEMF_B* b = BackEndSeccions();
    if (copia && fEstat != etAltaPerReferencia && b && b->Taula && b->Taula->RecordCount() > 0) {
        const int desti = b->Taula->FieldByName(QStringLiteral("S_NUMERO")).toInt();
        QString error;
        if (desti != origen && !CopiaPreusEspecialsSeccio(b->Taula->Connexio(), origen, desti, &error))
            MostraMissatge(error, mtWarning, mbOK, TagDretAccesFinestra, windowTitle(), bdAceptar);
        NotificacioLecturaRegistre();
    }
    return fet;
}

bool TKDSEMF::EnOpcions() const
{
    return PageControl->currentWidget() == FullOpcions;
}

bool TKDSEMF::ReixaActiva() const
{
    return PreusEspecials && PreusEspecialsActius(Principal()) && PreusEspecials->isEnabled()
           && PreusEspecials->isVisibleTo(FullOpcions);
}

tZ72Edit* TKDSEMF::UltimaFormula() const
{
    for (const char* nom : {"FOC_PUNIT", "FOR_PUNIT"})
        if (auto* e = findChild<tZ72Edit*>(QString::fromLatin1(nom)); e && e->isEnabled())
            return e;
    return nullptr;
}

void TKDSEMF::EditaCellaPreus(int parFila, int parColumna)
{
    if (PreusEspecials->rowCount() == 0) {
        fOmplintReixa = true;
        PreusEspecials->setRowCount(1);
        fOmplintReixa = false;
    }
    const int fila = qBound(0, parFila, PreusEspecials->rowCount() - 1);
    if (!PreusEspecials->item(fila, parColumna)) {
        fOmplintReixa = true;
        PreusEspecials->setItem(fila, parColumna, new QTableWidgetItem);
        fOmplintReixa = false;
    }
    PreusEspecials->setFocus(Qt::TabFocusReason);
    PreusEspecials->setCurrentCell(fila, parColumna);
    PreusEspecials->editItem(PreusEspecials->item(fila, parColumna));
}

QString TKDSEMF::TaulaRecercaPreus()
{
    QWidget* w = QApplication::focusWidget();
    if (!PreusEspecials || !w || !(w == PreusEspecials || PreusEspecials->isAncestorOf(w))
        || PreusEspecials->currentColumn() != 1 || PreusEspecials->currentRow() < 0 || !TeDretModificar())
        return QString();
    const QString tipus = Cella(PreusEspecials, PreusEspecials->currentRow(), 0).trimmed().toUpper();
    if (tipus == QLatin1String("G"))
        return QString();
    return tipus == QLatin1String("P") ? QStringLiteral("KDPRO") : QStringLiteral("KDCLI");
}

void TKDSEMF::BotoF4Click()
{
    if (fEstat == etMostra && PageControl->currentWidget() == Mant)
        MostraFitxaSeccio(Codi->TextSenseFormat(), Descrip->text());
}

void TKDSEMF::PreparaModificacions(tModificacionsAFerAControls& m)
{
    TZ72MANTRF::PreparaModificacions(m);
    if (PageControl->currentWidget() == Mant) {
        // On the main page the first two-line button opens the record's attachments.
        // F4 on a shown section prints its card.
        m[tBotoF4].pEnabled = fEstat == etMostra;
        PreparaBotoAnnexos(m[tBoto2LinA], AnnexosActius(),
                           fEstat == etMostra || fEstat == etModificant, fPosicio == poMRBotons,
                           OperacioAnnexosSeccions, AcTotal, HiHaImatgesoAnnexesAnnexes());
    } else if (EnOpcions()) {
        m[tBoto2LinA].pEnabled = false;
        m[tBotoConfig].pEnabled = false;
        // F3 on a formula opens the expression builder.
        QWidget* w = QApplication::focusWidget();
        const bool formula = fFormules.contains(qobject_cast<tZ72Edit*>(w));
        m[tBotoF3].pEnabled = formula || !TaulaRecercaPreus().isEmpty();
        m[tBotoF3].pTipusImatge = tBoto_F3;
        m[tBotoF3].pTag = 5005;
        m[tBotoINS].pEnabled = false;
        m[tBotoINT].pEnabled = true;
        // Browsing and saving from the options page.
        const TZ72MANTRF_B* b = BackEnd();
        const bool registre = fEstat != etBuit && b && b->Taula && b->Taula->Active() && b->Taula->RecordCount() > 0;
        const bool botons = fPosicio == poMRBotons;
        m[tBotoANT].pTag = 5009;
        m[tBotoANT].pEnabled = botons && registre && !b->Taula->Bof();
        m[tBotoSIG].pTag = 5010;
        m[tBotoSIG].pEnabled = botons && registre && !b->Taula->Eof();
        if (fEstat != etBuit && fEstat != etMostra) {
            m[tBotoFIN].pTipusImatge = tBoto_FIN_Gravar;
            m[tBotoFIN].pTag = 5018;
            m[tBotoFIN].pEnabled = !botons;
        }
        m[tBotoINI].pEnabled = botons ? registre && TeDretModificar() : m[tBotoINI].pEnabled;
    }
}

void TKDSEMF::AplicaModificacions(const tModificacionsAFerAControls& parModificacions)
{
    TZ72MANTRF::AplicaModificacions(parModificacions);
    // The formulas this product leaves to others stay disabled; the sales quantity and unit
    // price follow the right to modify.
    for (const char* nom : {"FOR_PC", "FOCOMP_1", "FOCOMP_2", "FOVEND_1", "FOVEND_2", "FOC_CAN", "FOC_PUNIT"})
        if (auto* e = findChild<tZ72Edit*>(QString::fromLatin1(nom)))
            e->setEnabled(false);
    const bool potModificar = TeDretModificar();
    for (const char* nom : {"FOR_CAN", "FOR_PUNIT"})
        if (auto* e = findChild<tZ72Edit*>(QString::fromLatin1(nom)))
            e->setEnabled(potModificar);
    if (PageControl->currentWidget() == Mant && DonaTag(Boto2LinA) != OperacioAnnexosSeccions)
        PosaBotoAnnexos(Boto2LinA, OperacioAnnexosSeccions);
}

void TKDSEMF::Boto2LinAClick()
{
    if (DonaTag(Boto2LinA) == OperacioAnnexosSeccions) {
        MostraAnnexesRegistre(this, OperacioAnnexosSeccions);
        return;
    }
    TZ72MANTRF::Boto2LinAClick();
}

void TKDSEMF::BotoF3Click()
{
    if (auto* e = qobject_cast<tZ72Edit*>(QApplication::focusWidget()); EnOpcions() && fFormules.contains(e)) {
        // The expression builder over the formula's test row, with the function IVA and the
        // calculation placeholders; nothing when the field has no test query.
        tZ72DadesDeThread* t = Principal();
        const QString sql = DonaSQLProvaFormula(e->CampTaula);
        const QString camp = e->CampTaula.toUpper();
        if (camp == QLatin1String("S_FOCCAN") || camp == QLatin1String("S_FOCPUNIT"))
            return;  // the purchase quantity and unit price get no editor
        if (!t || !t->GetConnexioEmpresa().Connected() || sql.isEmpty())
            return;
        dal::Query fila(t->GetConnexioEmpresa(), sql);
        if (!fila.Open())
            return;
        tLLAvaluador av;
        TFunctionRecord iva;
        RegistraFuncioIVA(iva);
        av.AfegeixFuncio(iva, nullptr);
        av.SetQuerySQL(&fila);
        const tZ72HandleObjecte handle(&av);
        tZ72Opcions o;
        o.fPosaValorOpcio(QStringLiteral("#expresion#"), e->text());
        o.fPosaValorOpcio(QStringLiteral("#tablas#"), DonaTaulesFormula(e->CampTaula));
        const tKDTipusProvaFormula tipus = TipusProvaFormula(e->CampTaula);
        o.fPosaValorOpcio(QStringLiteral("#tiporesultado#"),
                          tipus == tKDTipusProvaFormula::Config ? QString() : QStringLiteral("M"));
        o.fPosaValorOpcio(QStringLiteral("#funciones#"), handle.Valor());
        o.fPosaValorOpcio(QStringLiteral("#formulas_calculo#"), QString());
        const int r = MostraConstructorExpressions(TagDretAccesFinestra, o);
        av.SetQuerySQL(nullptr);
        if (r == mrOk) {
            e->setText(o.fBuscaValorOpcio(QStringLiteral("#expresion#")).toString());
            e->setFocus();
            e->selectAll();
        }
        return;
    }
    const QString taula = TaulaRecercaPreus();
    if (EnOpcions() && !taula.isEmpty()) {
        // The customer or supplier chosen becomes the row's number; its name follows.
        const int fila = PreusEspecials->currentRow();
        std::unique_ptr<TZ72FinestraBuscar, void (*)(TZ72FinestraBuscar*)> w(
            CreaFinestraBuscar(), [](TZ72FinestraBuscar* f) { f->Allibera(); });
        w->Taules = {taula};
        w->SetMostrarF2(false);
        QString triat;
        try {
            if (w->MostraFinestra(QString(), Cella(PreusEspecials, fila, 1).trimmed()) == BuscarResultatOK)
                triat = w->ValorResultat().trimmed();
        } catch (const Exception& e) {
            MostraMissatge(e.message(), mtWarning, mbOK, TagDretAccesFinestra, windowTitle(), bdAceptar);
        }
        w.reset();
        if (!triat.isEmpty() && fila >= 0 && fila < PreusEspecials->rowCount()) {
            if (!PreusEspecials->item(fila, 1))
                PreusEspecials->setItem(fila, 1, new QTableWidgetItem);
            PreusEspecials->item(fila, 1)->setText(triat);
        }
        RefrescaBotonsSegonsPosicio();
        return;
    }
    TZ72MANTRF::BotoF3Click();
}

void TKDSEMF::BotoINIClick()
{
    if (EnOpcions() && fPosicio == poMRBotons && fEstat != etBuit && TeDretModificar()) {
        // From the button bar: every formula in sequence, from the first one that can be typed.
        fCalEditarTotsElsCampsAlModificar = true;
        for (tZ72Edit* e : std::as_const(fFormules))
            if (e->isEnabled() && e->isVisible()) {
                e->setFocus(Qt::OtherFocusReason);
                e->selectAll();
                return;
            }
        return;
    }
    TZ72MANTRF::BotoINIClick();
}

void TKDSEMF::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    QWidget* enfocat = QApplication::focusWidget();
    if (enfocat && !isAncestorOf(enfocat))
        enfocat = nullptr;
    const bool enter = Key == Qt::Key_Return || Key == Qt::Key_Enter;
    if (enfocat && EnOpcions()) {
        // Enter on the last formula goes on with the special discounts, or saves.
        if (enter && enfocat == UltimaFormula()) {
            Key = 0;
            if (ReixaActiva())
                EditaCellaPreus(0, 0);
            else if (BotoFIN->isEnabled())
                BotoFINClick();
            return;
        }
        const bool aLaReixa = PreusEspecials && (enfocat == PreusEspecials || PreusEspecials->isAncestorOf(enfocat));
        if (aLaReixa) {
            const int fila = PreusEspecials->currentRow();
            const int columna = PreusEspecials->currentColumn();
            auto* editor = qobject_cast<QLineEdit*>(enfocat);
            const QString text = editor ? editor->text() : Cella(PreusEspecials, fila, columna);
            // Enter on the discount of an empty last row leaves the grid for the confirm button.
            if (enter && columna == 3 && fila == PreusEspecials->rowCount() - 1) {
                bool buida = text.trimmed().isEmpty() || text.trimmed() == QLatin1String("0");
                for (int c = 0; c < 3 && buida; ++c)
                    buida = Cella(PreusEspecials, fila, c).trimmed().isEmpty();
                if (buida) {
                    Key = 0;
                    if (editor)
                        PreusEspecials->setFocus();
                    BotoINT->setFocus(Qt::TabFocusReason);
                    return;
                }
            }
            // Backspace in an empty first cell goes back to the last formula.
            if (Key == Qt::Key_Backspace && fila == 0 && columna == 0 && text.isEmpty()) {
                if (tZ72Edit* ultima = UltimaFormula()) {
                    Key = 0;
                    ultima->setFocus(Qt::BacktabFocusReason);
                    ultima->selectAll();
                    return;
                }
            }
        }
    }
    TZ72MANTRF::FormKeyDown(Key, Shift);
}

void TKDSEMF::PageControlChange()
{
    TZ72MANTRF::PageControlChange();
    fEnOpcions = EnOpcions();
    if (fEnOpcions && fEstat != etBuit) {
        RefrescaBotonsSegonsPosicio();
        if (BotoINT->isEnabled() && BotoINT->isVisible())
            BotoINT->setFocus(Qt::OtherFocusReason);
    }
}

bool TKDSEMF::PageControlChanging(int parNovaPagina)
{
    if (fEnOpcions && PreusEspecials && PreusEspecialsActius(Principal())) {
        const int fila = PreusEspecials->currentRow();
        int text = 0, columna = 0;
        if (fila >= 0 && !ValidaFilaPreuEspecial(FilesReixa(PreusEspecials), fila, text, columna)) {
            MostraMissatge(TextIdiomaOReserva(text, QStringLiteral("Precio especial incorrecto.")), mtError, mbOK,
                           TagDretAccesFinestra, windowTitle(), bdAceptar);
            PreusEspecials->setCurrentCell(fila, columna);
            PreusEspecials->setFocus(Qt::OtherFocusReason);
            return false;
        }
    }
    return TZ72MANTRF::PageControlChanging(parNovaPagina);
}

bool TKDSEMF::eventFilter(QObject* watched, QEvent* e)
{
    // Backspace on the confirm button of the options page goes back to the discounts, or to the
    // last formula.
    if (watched == BotoINT && e->type() == QEvent::KeyPress && EnOpcions()
        && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Backspace) {
        if (ReixaActiva()) {
            EditaCellaPreus(PreusEspecials->rowCount() - 1, 3);
            fCalEditarTotsElsCampsAlModificar = true;
        } else if (tZ72Edit* ultima = UltimaFormula()) {
            ultima->setFocus(Qt::BacktabFocusReason);
            ultima->selectAll();
            fCalEditarTotsElsCampsAlModificar = true;
        }
        return true;
    }
    return TZ72MANTRF::eventFilter(watched, e);
}

void MostraSeccions()
{
    ObreFinestraMDI(KDSEMF, OperacioSeccions);
}

void TKDSEMF::ColocaControls()
{
    TZ72MANTRF::ColocaControls();
    AjustaPanellPrincipal(PanellPrincipal, MarcGeneral);
}
