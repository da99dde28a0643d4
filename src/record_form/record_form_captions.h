#pragma once

#include <QString>

// The record form's captions, button texts and placeholders, as people read them. A few of them
// are also read or written by the form's flows (the switch text that goes into the contact
// entry, the two captions of the charge label, the required-field alert's button), so code
// compares and sets the same constants the layout shows.
namespace RecordFormCaptions {

// Section 2: the search.
inline const QString Sec2Caption1 = QStringLiteral("Key");

// Section 3.
inline const QString MissingButtonText = QStringLiteral("Fill in");
inline const QString Sec3Caption1 = QStringLiteral("Amount");
inline const QString Sec3LabelText = QStringLiteral("Note");

// Section 4: the record's date and balances.
inline const QString Sec4Label1Text = QStringLiteral("Opened");
inline const QString Sec4Label2Text = QStringLiteral("Credit");
inline const QString Sec4Caption1 = QStringLiteral("Debt");

// Section 5: the subject.
inline const QString Sec5Caption1 = QStringLiteral("Subject");
inline const QString Sec5Label1Text = QStringLiteral("New form");
inline const QString Sec5Caption2 = QStringLiteral("Surcharge");
// The recalculation's third amount column, shown beside the surcharge as its unit.
inline const QString RecalcColumnC = QStringLiteral("fee");

// Section 6: the choice and the contact.
inline const QString Sec6Caption1 = QStringLiteral("Mode");
inline const QString Sec6Caption2 = QStringLiteral("Auto recalculate");
inline const QString Sec6Caption3 = QStringLiteral("Contact");
// Also the contact entry's text while the switch after it is on.
inline const QString Sec6Switch2Text = QStringLiteral("Walk-in");

// Section 7.
inline const QString Sec7Caption1 = QStringLiteral("Reference");
inline const QString Sec7Caption2 = QStringLiteral("Customer name");

// Section 8: payments.
inline const QString Sec8Caption1 = QStringLiteral("Deposit");
inline const QString Sec8Caption2 = QStringLiteral("Method");
inline const QString Sec8Caption3 = QStringLiteral("Paid");
inline const QString Sec8Caption4 = QStringLiteral("Channel");
inline const QString Sec8Caption5 = QStringLiteral("Refund");
inline const QString Sec8Caption6 = QStringLiteral("Settled");

// Section 9: region and place.
inline const QString Sec9Caption1 = QStringLiteral("Region");
inline const QString Dropdown3EntryPlaceholder = QStringLiteral("Place");
inline const QString Sec9Caption2 = QStringLiteral("Address");

// Section 10.
inline const QString Sec10Caption1 = QStringLiteral("Year");
inline const QString Sec10Caption2 = QStringLiteral("Period");
inline const QString Sec10Caption3 = QStringLiteral("Order no.");

// Section 11.
inline const QString Sec11Caption1 = QStringLiteral("Phone");
inline const QString Sec11Caption2 = QStringLiteral("E-mail");

// Section 13: options, the catalogue item and the category.
inline const QString Sec13Caption1 = QStringLiteral("Express");
inline const QString Sec13Caption2 = QStringLiteral("Insured");
inline const QString Sec13Caption3 = QStringLiteral("Priority");
inline const QString Sec13Caption4 = QStringLiteral("Item");
inline const QString ExtrasKindText = QStringLiteral("Kind");
inline const QString Sec13Caption5 = QStringLiteral("Category");
// The label before the charge switch, as the switch is on or off.
inline const QString Sec13CaptionOn = QStringLiteral("Charge on");
inline const QString Sec13CaptionOff = QStringLiteral("Charge off");
inline const QString Sec13Label2Text = QStringLiteral("Check charges");

// Section 14: the second stamp.
inline const QString Sec14Caption1 = QStringLiteral("Delivered");
// Also the banner that the first switch of the group raises on a loaded record.
inline const QString BannerB = QStringLiteral("Cancelled");
inline const QString Sec14Caption3 = QStringLiteral("Disputed");

// Section 15: where the goods are picked up.
inline const QString Sec15Caption1 = QStringLiteral("Pick-up");
inline const QString Dropdown6EntryPlaceholder = QStringLiteral("Site");
inline const QString Dropdown7EntryPlaceholder = QStringLiteral("Unit");
inline const QString Sec15Entry1Placeholder = QStringLiteral("No.");
inline const QString Sec15Entry2Placeholder = QStringLiteral("Contact no.");
inline const QString Sec15Entry3Placeholder = QStringLiteral("Note");

// Section 16: where they are dropped off.
inline const QString Sec16Caption1 = QStringLiteral("Drop-off");
inline const QString Dropdown8EntryPlaceholder = QStringLiteral("Site");
inline const QString Dropdown9EntryPlaceholder = QStringLiteral("Unit");
inline const QString Sec16Entry1Placeholder = QStringLiteral("No.");
inline const QString Sec16Entry2Placeholder = QStringLiteral("Contact no.");
inline const QString Sec16Entry3Placeholder = QStringLiteral("Note");

// The image buttons of sections 15 and 16 have no text; people hovering them read this.
inline const QString LiveDataButtonToolTip = QStringLiteral("Open the live board");

// Section 17: the other stamps.
inline const QString Sec17Caption1 = QStringLiteral("Start");
inline const QString Sec17Caption2 = QStringLiteral("Arrival");
inline const QString Sec17Caption3 = QStringLiteral("Distance");
inline const QString Sec17Caption4 = QStringLiteral("Finished");
inline const QString Sec17Caption5 = QStringLiteral("Vehicle");

// Section 18: remarks and the button bar.
inline const QString Sec18Caption1 = QStringLiteral("Remarks");
inline const QString QueryPopupButtonCaption = QStringLiteral("Check query");
inline const QString SaveButtonCaption = QStringLiteral("Save");
inline const QString NewRecordButtonCaption = QStringLiteral("New");
inline const QString Sec18Button1Caption = QStringLiteral("Copy code");
inline const QString ExtractButtonCaption = QStringLiteral("Paste data");
inline const QString LiveDataButtonCaption = QStringLiteral("Live board");
inline const QString Sec18Button2Caption = QStringLiteral("Show on map");
inline const QString Sec18Caption2 = QStringLiteral("Keep archive");
inline const QString Sec18Switch1LaterToolTip =
    QStringLiteral("Archived records are always kept for now; choosing to delete them comes in a "
                   "later version.");
inline const QString Sec18LabelText = QStringLiteral("Quick entry");
inline const QString Sec18Button3Caption = QStringLiteral("Quick");

} // namespace RecordFormCaptions
