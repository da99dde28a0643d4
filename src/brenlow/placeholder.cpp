// replaced by the back-office layer
