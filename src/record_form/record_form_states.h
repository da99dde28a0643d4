#pragma once

// Pure rules of the record form's states, kept apart so that they can be checked alone.
namespace RecordFormStates {

/// The category that the distance shown by the location preview (in metres) selects, as the
/// index of the category picker: 0 for no distance, then by band up to 3,500, 5,000, 10,000
/// and beyond (the band beyond 10,000 is index 3, the one up to 10,000 index 4).
int CategoryIndexForDistance(int metres);

} // namespace RecordFormStates
