#pragma once
// A read-only panel showing one task: addressee, subject and detail, or, for a correspondence
// task, the sending it stands for.
#include <QPointer>
#include <QWidget>

class QLabel;
class TZ72DetallCorrespondencia;
class tZ72Edit;
class tZ72Marc;
class tZ72Memo;
class tZ72Preg;
namespace dal {
class Connection;
}

class TKDCRMFR : public QWidget {
    Q_OBJECT
public:
    explicit TKDCRMFR(QWidget* aOwner = nullptr);
    ~TKDCRMFR() override;

    QWidget* Detalle_PanelDetalle = nullptr;
    tZ72Marc* Detalle_Marc = nullptr;
    QLabel* Detalle_LTipo = nullptr;
    QLabel* Detalle_LNumero = nullptr;
    QLabel* Detalle_LEmpresa = nullptr;
    QLabel* Detalle_LDestinatario = nullptr;
    QLabel* Detalle_LAsunto = nullptr;
    QLabel* Detalle_LDetalle = nullptr;
    tZ72Edit* Detalle_TipoDestinatarioEdit = nullptr;
    tZ72Preg* Detalle_NumeroDestinatario = nullptr;
    tZ72Edit* Detalle_Asunto = nullptr;
    tZ72Memo* Detalle_Detalle = nullptr;
    QWidget* Detalle_PanelDetalleCorrespondencia = nullptr;
    QPointer<TZ72DetallCorrespondencia> FrameCorrespondencia;

    // Only the detail text (windows that show the other fields in their own grid).
    void Mostra(dal::Connection* parConnexio, const QString& parNumero, const QString& parTarea,
                const QString& parTipoDestinatario, const QString& parDestinatario, const QString& parAsunto);
    // One task, as the caller has its kind, addressee and subject; a blank number or a task that
    // is gone shows an empty detail.
    void MostraContacte(dal::Connection* parConnexio, const QString& parNumero, const QString& parTarea,
                        const QString& parTipoDestinatario, const QString& parDestinatario, const QString& parAsunto,
                        bool parNomesMemo);

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void Buida();
    void ColocaMemo();
    bool fNomesMemo = false;
};
