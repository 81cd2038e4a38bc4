/*
 * Shows one contact task read-only, in one of two panels that share the widget's whole area: the
 * task's fields with a memo, or a correspondence frame. The constructor builds both panels once,
 * and each display call then picks the panel and the layout, reads the detail text from KDCRM by
 * task number and fills the fields. Type, addressee and subject come from the caller, not from
 * that query. One flag, fNomesMemo, keeps the chosen layout so that later resizes place the memo
 * the same way.
 */
#include "KD.Operacions.Contactes.DetallContacte.h"

#include "KD.Operacions.Contactes.Finestra_B.h"
#include "KD.Operacions.Contactes_B.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Controls.Label.h"
#include "Z72.Controls.Memo.h"
#include "Z72.Controls.Preg.h"
#include "Z72.Correu.DetallCorrespondencia.h"
#include "Z72.Core.Data.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr TColor kColorMarc = 0xEA7500;  // red 0, green 117, blue 234

// Addressee kinds: prompt kind and text id.
struct tDestinatari {
    // Compared with the first character of the trimmed addressee type, so letters must stay
    // distinct and upper case.
    QChar Lletra;
    tZ72PregTipus Tipus;
    // Passed with Reserva to get the caption, and also kept in the type field's "Tag" property.
    int Text;
    const char* Reserva;
};
const tDestinatari kDestinataris[] = {
    {u'C', tZ72PregKDCLI, 37034, "Cliente"},
    {u'L', tZ72PregKDPCL, 37033, "Precliente"},
    {u'P', tZ72PregKDPRO, 37031, "Proveedor"},
    {u'V', tZ72PregKDVEN, 37032, "Vendedor"},
};

// The parent panel owns the label. At x 16 its fixed width of 100 ends at 116, just before the
// fields that start at 121.
QLabel* Etiqueta(QWidget* parPare, const char* parNom, const QString& parText, int x, int y)
{
    auto* l = new QLabel(parText, parPare);
    l->setObjectName(QLatin1String(parNom));
    l->setGeometry(x, y, 100, 20);
    return l;
}

}  // namespace

TKDCRMFR::TKDCRMFR(QWidget* aOwner) : QWidget(aOwner)
{
    setObjectName(QStringLiteral("KDCRMFR"));
    Detalle_PanelDetalle = new QWidget(this);
    Detalle_PanelDetalle->setObjectName(QStringLiteral("Detalle_PanelDetalle"));
    Detalle_Marc = new tZ72Marc(Detalle_PanelDetalle);
    Detalle_Marc->setObjectName(QStringLiteral("Detalle_Marc"));
    Detalle_Marc->SetColorMarc(kColorMarc);
    Detalle_Marc->setGeometry(8, 8, 400, 104);
    Detalle_LTipo = Etiqueta(Detalle_PanelDetalle, "Detalle_LTipo", QStringLiteral("Tipo"), 16, 20);
    Detalle_LNumero = Etiqueta(Detalle_PanelDetalle, "Detalle_LNumero", QString::fromUtf8("Número"), 16, 48);
    Detalle_LEmpresa = Etiqueta(Detalle_PanelDetalle, "Detalle_LEmpresa", QStringLiteral("Empresa"), 16, 48);
    // Occupies the same place as Detalle_LNumero, so the two must not be visible together.
    Detalle_LEmpresa->hide();
    Detalle_LDestinatario = Etiqueta(Detalle_PanelDetalle, "Detalle_LDestinatario", QStringLiteral("Destinatario"), 16, 8);
    Detalle_LDestinatario->hide();
    Detalle_LAsunto = Etiqueta(Detalle_PanelDetalle, "Detalle_LAsunto", QStringLiteral("Asunto"), 16, 84);
    Detalle_LDetalle = Etiqueta(Detalle_PanelDetalle, "Detalle_LDetalle", QStringLiteral("Detalle"), 16, 120);

    Detalle_TipoDestinatarioEdit = new tZ72Edit(Detalle_PanelDetalle);
    Detalle_TipoDestinatarioEdit->setObjectName(QStringLiteral("Detalle_TipoDestinatarioEdit"));
    Detalle_TipoDestinatarioEdit->setGeometry(121, 16, 180, 24);
    Detalle_NumeroDestinatario = new tZ72Preg(Detalle_PanelDetalle);
    Detalle_NumeroDestinatario->setObjectName(QStringLiteral("Detalle_NumeroDestinatario"));
    Detalle_NumeroDestinatario->SetTipus(tZ72PregKDCLI);
    Detalle_NumeroDestinatario->setGeometry(121, 44, 420, 24);
    Detalle_Asunto = new tZ72Edit(Detalle_PanelDetalle);
    Detalle_Asunto->setObjectName(QStringLiteral("Detalle_Asunto"));
    Detalle_Asunto->setGeometry(121, 80, 320, 24);
    Detalle_Detalle = new tZ72Memo(Detalle_PanelDetalle);
    Detalle_Detalle->setObjectName(QStringLiteral("Detalle_Detalle"));
    Detalle_Detalle->setReadOnly(true);
    // The fields are display only: their contents are set by code, and disabling them keeps the
    // user from editing or focusing them.
    for (QWidget* w : {static_cast<QWidget*>(Detalle_TipoDestinatarioEdit), static_cast<QWidget*>(Detalle_NumeroDestinatario),
                       static_cast<QWidget*>(Detalle_Asunto), static_cast<QWidget*>(Detalle_Detalle)})
        w->setEnabled(false);

    Detalle_PanelDetalleCorrespondencia = new QWidget(this);
    Detalle_PanelDetalleCorrespondencia->setObjectName(QStringLiteral("Detalle_PanelDetalleCorrespondencia"));
    auto* capa = new QVBoxLayout(Detalle_PanelDetalleCorrespondencia);
    capa->setContentsMargins(0, 0, 0, 0);
    FrameCorrespondencia = new TZ72DetallCorrespondencia(Detalle_PanelDetalleCorrespondencia);
    FrameCorrespondencia->setObjectName(QStringLiteral("DetallFrameCorrespondencia"));
    capa->addWidget(FrameCorrespondencia);
    Detalle_PanelDetalleCorrespondencia->hide();
    resize(560, 320);
}

TKDCRMFR::~TKDCRMFR() = default;

// Both panels are resized, even the hidden one, so switching between them needs no new geometry.
// ColocaMemo comes last because it measures the task panel.
void TKDCRMFR::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    Detalle_PanelDetalle->setGeometry(rect());
    Detalle_PanelDetalleCorrespondencia->setGeometry(rect());
    ColocaMemo();
}

// Places the memo from the panel's current size and fNomesMemo. For a 560 x 320 panel, memo-only
// gives 532 x 293 at (13, 13); with the fields shown it gives 420 x 186 at (121, 120), below the
// subject. Both end 14 pixels above the bottom.
void TKDCRMFR::ColocaMemo()
{
    const QSize s = Detalle_PanelDetalle->size();
    if (fNomesMemo)
        Detalle_Detalle->setGeometry(13, 13, s.width() - 28, s.height() - 27);
    else
        Detalle_Detalle->setGeometry(121, 120, s.width() - 140, s.height() - 134);
}

// Empties the task fields when no task can be read. It leaves layout and panel visibility as the
// caller has just set them.
void TKDCRMFR::Buida()
{
    Detalle_TipoDestinatarioEdit->clear();
    Detalle_TipoDestinatarioEdit->setProperty("Tag", 0);
    Detalle_NumeroDestinatario->SetTipus(tZ72PregKDCLI);
    Detalle_NumeroDestinatario->SetText(QString());
    Detalle_NumeroDestinatario->SetTexteDescripcio(QString());
    Detalle_Asunto->clear();
    Detalle_Detalle->clear();
}

// Shows the detail text alone: the heading fields are still filled, but stay hidden.
void TKDCRMFR::Mostra(dal::Connection* parConnexio, const QString& parNumero, const QString& parTarea,
                      const QString& parTipoDestinatario, const QString& parDestinatario, const QString& parAsunto)
{
    MostraContacte(parConnexio, parNumero, parTarea, parTipoDestinatario, parDestinatario, parAsunto, true);
}

void TKDCRMFR::MostraContacte(dal::Connection* parConnexio, const QString& parNumero, const QString& parTarea,
                              const QString& parTipoDestinatario, const QString& parDestinatario,
                              const QString& parAsunto, bool parNomesMemo)
{
    // Must be set before ColocaMemo, which reads it. Layout and panel are settled ahead of the
    // early returns, so they match the request even when nothing can be loaded.
    fNomesMemo = parNomesMemo;
    for (QWidget* w : {static_cast<QWidget*>(Detalle_Marc), static_cast<QWidget*>(Detalle_LTipo),
                       static_cast<QWidget*>(Detalle_LNumero), static_cast<QWidget*>(Detalle_TipoDestinatarioEdit),
                       static_cast<QWidget*>(Detalle_NumeroDestinatario), static_cast<QWidget*>(Detalle_LAsunto),
                       static_cast<QWidget*>(Detalle_Asunto)})
        w->setVisible(!parNomesMemo);
    ColocaMemo();
    // Task "O" selects the correspondence panel; trimming lets a padded code match too.
    const bool correspondencia = parTarea.trimmed() == QLatin1String("O");
    Detalle_PanelDetalleCorrespondencia->setVisible(correspondencia);
    Detalle_PanelDetalle->setVisible(!correspondencia);

    bool ok = false;
    const qint64 numero = parNumero.trimmed().toLongLong(&ok);
    // Empty or non-numeric text leaves ok false. The null test must precede Connected().
    if (!ok || !parConnexio || !parConnexio->Connected()) {
        Buida();
        return;
    }
    dal::Query q(*parConnexio, QStringLiteral("SELECT X_DETALLE FROM KDCRM WHERE X_NUMERO=:pX_NUMERO"));
    q.SetParam(QStringLiteral("pX_NUMERO"), numero);
    // A failed query and a number without a row end the same way, with empty fields.
    if (!q.Open() || q.Eof()) {
        Buida();
        return;
    }
    // The text is taken out before the query closes; the connection is used again below.
    const QString detall = TextMemoCRM(q.Value(0));
    q.Close();
    if (correspondencia) {
        if (FrameCorrespondencia)
            FrameCorrespondencia->MostraCRM(int(numero), parConnexio);
        return;
    }
    // Stays null for task "A", an empty type or an unlisted letter. The isEmpty test guards at(0).
    // For example, " P" trims to "P" and finds the row with text 37031 and reserve "Proveedor".
    const tDestinatari* d = nullptr;
    const QString tipus = parTipoDestinatario.trimmed();
    if (parTarea.trimmed() != QLatin1String("A") && !tipus.isEmpty())
        for (const tDestinatari& x : kDestinataris)
            if (x.Lletra == tipus.at(0))
                d = &x;
    if (d) {
        Detalle_NumeroDestinatario->SetTipus(d->Tipus);
        Detalle_NumeroDestinatario->SetText(parDestinatario.trimmed());
        Detalle_NumeroDestinatario->SetTexteDescripcio(NomDestinatariCRM(*parConnexio, tipus, parDestinatario));
        Detalle_TipoDestinatarioEdit->setText(TextIdiomaOReserva(d->Text, QLatin1String(d->Reserva)));
        Detalle_TipoDestinatarioEdit->setProperty("Tag", d->Text);
    } else {
        // Same resting state as in Buida, so the previous task's addressee does not remain on
        // screen.
        Detalle_NumeroDestinatario->SetTipus(tZ72PregKDCLI);
        Detalle_NumeroDestinatario->SetText(QString());
        Detalle_NumeroDestinatario->SetTexteDescripcio(QString());
        Detalle_TipoDestinatarioEdit->clear();
        Detalle_TipoDestinatarioEdit->setProperty("Tag", 0);
    }
    Detalle_Asunto->setText(parAsunto);
    // Set as plain text, so markup characters in the detail appear literally.
    Detalle_Detalle->setPlainText(detall);
}
