#pragma once
// The white panel of read-only respondent fields that the confirmation dialog and the report
// run dialog show beside their buttons: last, first and middle name, ID number and gender as
// stored, and the age in decimal. Record strings are Windows-1252 and are shown converted.

#include <QWidget>

class QLineEdit;

namespace zeb {

class TRespData;

class RespondentPanel : public QWidget {
    Q_OBJECT

public:
    explicit RespondentPanel(QWidget* parent = nullptr);

    void LoadRespondent(const TRespData& respondent);

    QLineEdit* LastNameEdit() const { return m_lastName; }
    QLineEdit* FirstNameEdit() const { return m_firstName; }
    QLineEdit* MiddleNameEdit() const { return m_middleName; }
    QLineEdit* IDNumberEdit() const { return m_idNumber; }
    QLineEdit* GenderEdit() const { return m_gender; }
    QLineEdit* AgeEdit() const { return m_age; }

private:
    QLineEdit* AddField(const QString& label, int characters, int row);

    QLineEdit* m_lastName;
    QLineEdit* m_firstName;
    QLineEdit* m_middleName;
    QLineEdit* m_idNumber;
    QLineEdit* m_gender;
    QLineEdit* m_age;
};

} // namespace zeb
